/*
 * Keeps preferences in memory and saves them to one SQLite table. Opening first inspects the file
 * read-only, then opens a writing connection and tests it; depending on what it finds, the store
 * loads the rows, serves them read-only, moves the file aside or works in memory alone. Reads are
 * answered from a map of values. Changes go to that map and to a list of pending changes, which a
 * save writes in one transaction. The public functions forward to a single store shared by the
 * whole process.
 */
#include "engine/storage/PlayerPrefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Log.h"

namespace engine
{
namespace
{
using Value = PlayerPrefs::Value;

// Callback that Commit runs after a transaction has gone through; empty until one is set.
std::function<void()>& SavedHook()
{
    static std::function<void()> hook;
    return hook;
}

// Statement handle that finalises itself.
struct Statement
{
    sqlite3_stmt* stmt = nullptr;
    // A failed prepare leaves the handle null, which callers test through operator bool;
    // finalising null does nothing.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return stmt != nullptr; }
};

void BindText(sqlite3_stmt* stmt, int index, const std::string& text)
{
    // The explicit length keeps zero bytes inside the text, and SQLITE_TRANSIENT makes SQLite take
    // its own copy, so the string may go away before the statement runs.
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// What a look at the file, changing nothing, found.
enum class Found
{
    Nothing,      // no file, an empty file or a database without tables: ours to set up
    Own,          // this store's table, read
    Foreign,      // a database of another shape: never changed, set aside
    Unreadable,   // not a database, or a damaged one: set aside
    NoPermission, // the file may not be read: left alone
    Busy,         // another process keeps it locked: left alone
    NotAFile,     // a folder or the like stands at the name: left alone
};

// "file:" URI for sqlite3_open_v2, every byte outside the unreserved set percent-encoded.
std::string FileUri(const std::filesystem::path& path, const char* query)
{
    static const char* kHex = "0123456789ABCDEF";
    std::string uri = "file:";
    // The bytes are unsigned so that those from 0x80 up give valid indexes into the hex digits. A
    // space (0x20) becomes %20, and a question mark (0x3F) becomes %3F instead of starting the
    // query part.
    for (const unsigned char c : std::filesystem::absolute(path).string())
    {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            uri += static_cast<char>(c);
        else
        {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?" + query;
}

// Takes an errno value; 0, meaning no system error, gives false.
bool IsPermissionError(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// The values map is what readers see, while the pending changes and the clear flag are what the
// file still lacks. Once Open returns, a non-null connection means a test write went through; a
// null one with a path set means the file could not be used for writing.
class Store
{
public:
    ~Store()
    {
        // Last resort for a quit that skipped Close(): keep what was written, quietly.
        if (m_db != nullptr)
        {
            Commit(false);
            sqlite3_close(m_db);
        }
    }

    void Open(const std::filesystem::path& path)
    {
        // Saves and closes the previous file while the path still names it.
        Close();
        m_path = path;
        std::error_code ec;
        // A failure here is not reported on its own: opening the file fails next and gives the
        // reason.
        if (path.has_parent_path())
            std::filesystem::create_directories(path.parent_path(), ec);

        std::string why;
        Found found = Inspect(why);
        switch (found)
        {
        case Found::Nothing:
        case Found::Own:
            // Creates the file only when nothing was there. The call may change found to Foreign,
            // which sends the file to SetAside below.
            if (OpenForWriting(found == Found::Nothing, found, why))
                return;
            break;
        default:
            break;
        }
        // The rows loaded by Inspect are still in place, because a failed OpenForWriting does not
        // touch them.
        if (found == Found::Own) // readable, but writing is refused: the values stay, read-only
        {
            m_readOnly = true;
            Log::Warning("[PlayerPrefs] The preference store " + path.string() + " cannot be written (" +
                         why + "); this run reads it but saves nothing, and the file is left as it is.");
            return;
        }
        // A file first seen as Own and then turned Foreign has its rows loaded; they must not leak
        // into the empty store.
        m_values.clear();
        switch (found)
        {
        case Found::NoPermission:
            Log::Error("[PlayerPrefs] The preference store " + path.string() + " may not be read (" + why +
                       "); it is left as it is and this run keeps its preferences in memory only.");
            return;
        case Found::Busy:
            Log::Error("[PlayerPrefs] The preference store " + path.string() +
                       " is in use by another process (" + why +
                       "); this run keeps its preferences in memory only.");
            return;
        case Found::NotAFile:
        // Nothing gets this far only when creating the store failed, for example because its
        // folder could not be made.
        case Found::Nothing:
            Log::Error("[PlayerPrefs] The preference store " + path.string() +
                       " cannot be opened or created (" + why +
                       "); this run keeps its preferences in memory only.");
            return;
        default:
            // Foreign and Unreadable are what remains here; the other results have returned above.
            SetAside(found == Found::Foreign ? "is not a preference store of this game" : "cannot be read",
                     why);
        }
    }

    void Close()
    {
        // Must come before the rest, since the connection and the pending changes are both dropped
        // below.
        if (m_db != nullptr)
            Commit(true);
        CloseDb();
        m_values.clear();
        m_pending.clear();
        m_clearAll = false;
        m_readOnly = false;
        m_path.clear();
    }

    bool persistent() const { return m_db != nullptr; }
    bool readOnly() const { return m_readOnly; }
    // A requested clear counts as a change even when the store was already empty.
    bool dirty() const { return !m_pending.empty() || m_clearAll; }
    const std::filesystem::path& path() const { return m_path; }

    // The pointer refers into the map and holds until the key is deleted or the map is cleared or
    // replaced; callers copy from it at once.
    const Value* Find(const std::string& key) const
    {
        auto it = m_values.find(key);
        return it == m_values.end() ? nullptr : &it->second;
    }

    void Set(const std::string& key, Value value)
    {
        // The copy comes first, since the next line moves the value away. Setting a key twice
        // before a save keeps one pending entry, with the later value.
        m_values[key] = value;
        m_pending[key] = std::move(value);
    }

    void Delete(const std::string& key)
    {
        // Deleting an unknown key leaves the store unchanged and not dirty. A key set and then
        // deleted before a save becomes a pending delete, which does no harm if the file has no
        // such row.
        if (m_values.erase(key) > 0 || m_pending.count(key) > 0)
            m_pending[key] = std::nullopt;
    }

    void DeleteAll()
    {
        m_values.clear();
        // Earlier changes no longer matter once the table is to be emptied; those made after this
        // point collect afresh and are written after the clear.
        m_pending.clear();
        m_clearAll = true;
    }

    // Writes the pending changes as one transaction, so the file gets them all or none. True means
    // nothing is left unsaved; logErrors decides only whether a failure is reported.
    bool Commit(bool logErrors)
    {
        if (m_db == nullptr)
        {
            if (m_path.empty())
            {
                // No file was asked for: a store in memory by design, nothing to save to.
                m_pending.clear();
                m_clearAll = false;
                return true;
            }
            // The file could not be written; that was logged once when it was opened. The
            // changes stay pending, so HasUnsavedChanges tells the truth.
            return !dirty();
        }
        if (m_pending.empty() && !m_clearAll)
            return true;
        std::string error;
        // IMMEDIATE takes the write lock at the start, so a busy file shows before any row is
        // written. The first step that fails stops the chain and leaves its reason in error.
        if (!Exec("BEGIN IMMEDIATE", error) || !WritePending(error) || !Exec("COMMIT", error))
        {
            std::string ignored;
            // Its own error is dropped: when BEGIN was what failed there is no transaction to
            // undo, and the first error is the one worth reporting.
            Exec("ROLLBACK", ignored);
            if (logErrors)
                Log::Error("[PlayerPrefs] Saving the preference store " + m_path.string() + " failed (" +
                           error + "); the changes are kept for the next save.");
            return false;
        }
        // Cleared only after COMMIT succeeded, so a failed save can be tried again with the same
        // changes.
        m_pending.clear();
        m_clearAll = false;
        // Runs last, so a hook that asks for unsaved changes gets false. Saves with nothing to
        // write do not reach it.
        if (SavedHook())
            SavedHook()();
        return true;
    }

private:
    bool Exec(const char* sql, std::string& error)
    {
        char* message = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK)
            return true;
        // The text must be copied before it is freed; without a message of its own the
        // connection's last error serves.
        error = message != nullptr ? message : sqlite3_errmsg(m_db);
        sqlite3_free(message);
        return false;
    }

    bool WritePending(std::string& error)
    {
        // The clear goes first; after the inserts it would delete the new rows as well.
        if (m_clearAll && !Exec("DELETE FROM prefs", error))
            return false;
        Statement upsert(m_db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)");
        Statement remove(m_db, "DELETE FROM prefs WHERE key = ?1");
        if (!upsert || !remove)
        {
            error = sqlite3_errmsg(m_db);
            return false;
        }
        for (const auto& [key, value] : m_pending)
        {
            // An empty optional marks a deleted key and picks the DELETE, which binds the key
            // alone.
            sqlite3_stmt* stmt = value ? upsert.stmt : remove.stmt;
            // Both statements are reused from entry to entry: SQLite needs a reset before new
            // values can be bound, and clearing keeps nothing of the previous entry.
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            BindText(stmt, 1, key);
            if (value)
            {
                // Binds by the stored type, so a whole number, a fraction and a text come back
                // from ReadAll as the same type they went in.
                if (const auto* i = std::get_if<long long>(&*value))
                    sqlite3_bind_int64(stmt, 2, *i);
                else if (const auto* d = std::get_if<double>(&*value))
                    sqlite3_bind_double(stmt, 2, *d);
                else
                    BindText(stmt, 2, std::get<std::string>(*value));
            }
            if (sqlite3_step(stmt) != SQLITE_DONE)
            {
                error = sqlite3_errmsg(m_db);
                return false;
            }
        }
        return true;
    }

    static std::string Message(sqlite3* db, int code)
    {
        // Without a connection to ask, the code's general description has to do.
        return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    }

    // Looks at m_path through a read-only connection, writing nothing to it, and reads the
    // entries into m_values when the file is this store's own.
    Found Inspect(std::string& why)
    {
        std::error_code ec;
        const auto status = std::filesystem::status(m_path, ec);
        if (!std::filesystem::exists(status))
            return Found::Nothing;
        if (!std::filesystem::is_regular_file(status))
        {
            why = "something other than a file stands at its name";
            return Found::NotAFile;
        }
        // The kernel's own answer first: SQLite reports a refused open as a generic failure.
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
        {
            why = std::strerror(errno);
            return IsPermissionError(errno) ? Found::NoPermission : Found::Unreadable;
        }
        ::close(fd);
        if (std::filesystem::file_size(m_path, ec) == 0 && !ec)
            return Found::Nothing;

        Found found = InspectWith(m_path.string(), SQLITE_OPEN_READONLY, why);
        // Retries on these two codes alone; a damaged file or a busy one would gain nothing from a
        // second look.
        if (found == Found::Unreadable && (m_lastCode == SQLITE_CANTOPEN || m_lastCode == SQLITE_READONLY))
        {
            // A journal that may not be created beside the file (a read-only folder) keeps even a
            // reader out; the file alone, taken as it is, still tells what it holds.
            std::string immutableWhy;
            // immutable=1 tells SQLite that the file will not change, so it uses neither locks nor
            // journals. The option can only be given in a URI, hence the flag beside it.
            found = InspectWith(FileUri(m_path, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                immutableWhy);
            if (found == Found::Unreadable)
                why += "; " + immutableWhy;
        }
        return found;
    }

    // Checks in order of growing trust in the content: open, integrity, list of objects, columns,
    // rows. The first check that fails decides the result, and rows are loaded only when the
    // others pass.
    Found InspectWith(const std::string& name, int flags, std::string& why)
    {
        m_values.clear();
        sqlite3* db = nullptr;
        // Closes on every return, also after a failed open, which can still hand back a
        // connection. It is declared before the statements so that they are finalised first;
        // sqlite3_close refuses a connection with live ones. The reference lets it see the handle
        // that the open call fills in later.
        struct Closer
        {
            sqlite3*& db;
            ~Closer() { sqlite3_close(db); }
        } closer{db};
        m_lastCode = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
        if (m_lastCode != SQLITE_OK)
        {
            why = Message(db, m_lastCode);
            return IsPermissionError(db != nullptr ? sqlite3_system_errno(db) : 0) ? Found::NoPermission
                                                                                   : Found::Unreadable;
        }
        sqlite3_busy_timeout(db, kBusyMilliseconds);
        // Sorts a failed query into a result and takes the message while the connection is still
        // open. The code is kept as well, because Inspect decides on its retry by it.
        auto failed = [&](int code)
        {
            m_lastCode = code;
            why = sqlite3_errmsg(db);
            if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
                return Found::Busy;
            return IsPermissionError(sqlite3_system_errno(db)) ? Found::NoPermission : Found::Unreadable;
        };

        {
            // Opening does not yet read the content, so a file that is no database shows up at
            // this first query. A sound one answers with the single row "ok".
            Statement check(db, "PRAGMA quick_check");
            if (!check)
                return failed(sqlite3_errcode(db));
            const int step = sqlite3_step(check.stmt);
            if (step != SQLITE_ROW)
                return failed(step);
            const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
            if (verdict == nullptr || std::string(verdict) != "ok")
            {
                why = "integrity check: " + std::string(verdict ? verdict : "no answer");
                return Found::Unreadable;
            }
        }

        // The store's own file holds the one table and its key index, nothing else.
        std::vector<std::string> objects;
        {
            // The fixed order allows a plain comparison with the expected list below.
            Statement schema(db, "SELECT type, name FROM sqlite_master ORDER BY type, name");
            if (!schema)
                return failed(sqlite3_errcode(db));
            int step;
            while ((step = sqlite3_step(schema.stmt)) == SQLITE_ROW)
            {
                const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(schema.stmt, 0));
                const auto* objectName = reinterpret_cast<const char*>(sqlite3_column_text(schema.stmt, 1));
                objects.push_back(std::string(type ? type : "") + " " + (objectName ? objectName : ""));
            }
            if (step != SQLITE_DONE)
                return failed(step);
        }
        if (objects.empty())
            return Found::Nothing;
        // The index is the one SQLite makes by itself for the text primary key; "index" sorts
        // before "table".
        const std::vector<std::string> own = {"index sqlite_autoindex_prefs_1", "table prefs"};
        if (objects != own)
        {
            why = "it holds";
            for (size_t i = 0; i < objects.size(); ++i)
                why += (i == 0 ? " " : ", ") + objects[i];
            return Found::Foreign;
        }
        {
            // Builds a short description of the table: column 1 of each row is the name and column
            // 5 is non-zero for a primary key part, marked with a star. The store's own table
            // gives "key*,value".
            Statement columns(db, "PRAGMA table_info(prefs)");
            std::string shape;
            int step;
            while (columns && (step = sqlite3_step(columns.stmt)) == SQLITE_ROW)
            {
                const auto* column = reinterpret_cast<const char*>(sqlite3_column_text(columns.stmt, 1));
                shape += std::string(shape.empty() ? "" : ",") + (column ? column : "") +
                         (sqlite3_column_int(columns.stmt, 5) != 0 ? "*" : "");
            }
            if (shape != "key*,value")
            {
                why = "its prefs table has the columns " + shape;
                return Found::Foreign;
            }
        }
        return ReadAll(db, why) == SQLITE_OK ? Found::Own : failed(m_lastCode);
    }

    // Reads every entry of `db` into m_values; SQLITE_OK or the failing code (in m_lastCode too).
    int ReadAll(sqlite3* db, std::string& why)
    {
        // Filled apart and moved in at the end, so a read that fails midway leaves the current
        // values alone.
        std::unordered_map<std::string, Value> values;
        Statement all(db, "SELECT key, value FROM prefs");
        if (!all)
        {
            why = sqlite3_errmsg(db);
            return m_lastCode = sqlite3_errcode(db);
        }
        int step;
        while ((step = sqlite3_step(all.stmt)) == SQLITE_ROW)
        {
            // Read as bytes with a length, so zero bytes inside a key survive. An empty key can
            // come back as a null pointer, which std::string must not be given.
            const char* k = static_cast<const char*>(sqlite3_column_blob(all.stmt, 0));
            std::string key(k != nullptr ? k : "", sqlite3_column_bytes(all.stmt, 0));
            switch (sqlite3_column_type(all.stmt, 1))
            {
            case SQLITE_INTEGER:
                values[key] = static_cast<long long>(sqlite3_column_int64(all.stmt, 1));
                break;
            case SQLITE_FLOAT:
                values[key] = sqlite3_column_double(all.stmt, 1);
                break;
            // Text, blobs and NULL are taken as strings, NULL becoming an empty one.
            default:
            {
                const char* v = static_cast<const char*>(sqlite3_column_blob(all.stmt, 1));
                values[key] = std::string(v != nullptr ? v : "", sqlite3_column_bytes(all.stmt, 1));
            }
            }
        }
        if (step != SQLITE_DONE)
        {
            why = sqlite3_errmsg(db);
            return m_lastCode = step;
        }
        m_values = std::move(values);
        return m_lastCode = SQLITE_OK;
    }

    // Opens the connection that writes, sets the file up when it is new, and proves that a write
    // goes through before the store relies on it. False, with the reason in `why`, when it does
    // not; `found` turns Foreign when the store's own table refuses rows, so that the file is set
    // aside like a damaged one.
    bool OpenForWriting(bool create, Found& found, std::string& why)
    {
        // Without the create flag, a file that vanished since the inspection makes the open fail
        // instead of being replaced by an empty one.
        const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
        int code = sqlite3_open_v2(m_path.c_str(), &m_db, flags, nullptr);
        if (code != SQLITE_OK)
        {
            why = Message(m_db, code);
            // A failed open can still leave a handle, which has to be closed and set to null so
            // that the store does not count as persistent.
            CloseDb();
            return false;
        }
        sqlite3_busy_timeout(m_db, kBusyMilliseconds);
        // Keeps result codes in their basic form, which the comparisons after the test write rely
        // on.
        sqlite3_extended_result_codes(m_db, 0);
        std::string error;
        // synchronous=FULL makes each commit wait until the log is on disk. The value column has
        // no declared type, so SQLite keeps integers, fractions and texts as they are bound.
        if (!Exec("PRAGMA journal_mode=WAL", error) || !Exec("PRAGMA synchronous=FULL", error) ||
            (create &&
             !Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value)", error)))
        {
            why = error;
            CloseDb();
            return false;
        }
        // A row written and taken back: triggers, constraints, a locked or read-only file all
        // show here instead of at the first save.
        if (!Exec("BEGIN IMMEDIATE", error))
        {
            why = error;
            CloseDb();
            return false;
        }
        // The inner block finalises the insert before the rollback and before a possible close,
        // which would be refused with the statement still alive.
        int probe;
        {
            Statement insert(m_db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, 0)");
            if (!insert)
                probe = sqlite3_errcode(m_db);
            else
            {
                BindText(insert.stmt, 1, std::string("\x01 write test \x01"));
                probe = sqlite3_step(insert.stmt) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(m_db);
            }
        }
        if (probe != SQLITE_OK)
            why = sqlite3_errmsg(m_db);
        // Undoes the test row whether or not the insert worked, so it does not reach the file's
        // table for good.
        std::string ignored;
        Exec("ROLLBACK", ignored);
        if (probe != SQLITE_OK)
        {
            // The codes listed speak of locks, space, access or the disk, not of the table, so the
            // file keeps its place. Another code, such as SQLITE_CONSTRAINT from a trigger, means
            // the table itself refuses rows.
            if (probe != SQLITE_READONLY && probe != SQLITE_CANTOPEN && probe != SQLITE_BUSY &&
                probe != SQLITE_LOCKED && probe != SQLITE_FULL && probe != SQLITE_IOERR &&
                probe != SQLITE_PERM)
            {
                why = "a test write was refused: " + why;
                found = Found::Foreign;
            }
            CloseDb();
            return false;
        }
        // Reads again through the connection used from now on, as the file may have changed since
        // the inspection.
        if (ReadAll(m_db, why) != SQLITE_OK)
        {
            CloseDb();
            return false;
        }
        return true;
    }

    // Moves the file and its journals to a new name, untouched, and starts an empty store.
    void SetAside(const std::string& verdict, const std::string& why)
    {
        m_values.clear();
        std::error_code ec;
        std::filesystem::path aside = AsideName(m_path);
        // The main file moves first: if that fails, its journals have not been touched and still
        // match it.
        std::filesystem::rename(m_path, aside, ec);
        if (ec)
        {
            Log::Error("[PlayerPrefs] The preference store " + m_path.string() + " " + verdict + " (" + why +
                       ") and cannot be moved aside (" + ec.message() +
                       "); it is left untouched and this run keeps its preferences in memory only.");
            return;
        }
        // Journal files belong to the file they were written for.
        for (const char* suffix : {"-wal", "-shm", "-journal"})
        {
            std::filesystem::path side = m_path.string() + suffix;
            // Looks at the entry itself, so a link whose target is gone is moved as well.
            if (std::filesystem::exists(std::filesystem::symlink_status(side, ec)))
                std::filesystem::rename(side, aside.string() + suffix, ec);
        }
        Found ignored = Found::Nothing;
        std::string retryError;
        // The name is free after the move, so this creates a new file with an empty table.
        if (!OpenForWriting(true, ignored, retryError))
        {
            m_values.clear();
            Log::Error("[PlayerPrefs] The preference store " + m_path.string() + " " + verdict + " (" + why +
                       "); it was moved to " + aside.string() + ", and a new store cannot be created (" +
                       retryError + "); this run keeps its preferences in memory only.");
            return;
        }
        Log::Error("[PlayerPrefs] The preference store " + m_path.string() + " " + verdict + " (" + why +
                   "); it was moved to " + aside.string() +
                   " untouched and the game starts with an empty store.");
    }

    void CloseDb()
    {
        if (m_db != nullptr)
            sqlite3_close(m_db);
        // Null is what persistent() and Commit test, so it must not keep a closed handle.
        m_db = nullptr;
    }

    // Gives a name that is not taken: the path, ".unreadable-" and the UTC time to the second,
    // then "-2", "-3" and so on if that exists. The search matters because renaming onto an
    // existing file would replace it, losing one set aside earlier.
    static std::filesystem::path AsideName(const std::filesystem::path& path)
    {
        std::time_t now = std::time(nullptr);
        std::tm parts{};
        gmtime_r(&now, &parts);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
        std::string base = path.string() + ".unreadable-" + stamp;
        std::filesystem::path candidate = base;
        std::error_code ec;
        for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)); ++n)
            candidate = base + "-" + std::to_string(n);
        return candidate;
    }

    // How long a start waits for another process's write to finish before giving up on writing.
    static constexpr int kBusyMilliseconds = 2000;

    // Null before Open and in the read-only and memory-only states.
    sqlite3* m_db = nullptr;
    bool m_readOnly = false; // the file's values are loaded, but nothing is written back
    // Last result from inspecting or reading; Inspect uses it to tell failures worth a second look
    // from the others.
    int m_lastCode = SQLITE_OK;
    // Empty means that no file was asked for, and Commit then treats saving as done.
    std::filesystem::path m_path;
    std::unordered_map<std::string, Value> m_values;
    // Changes since the last Save; an empty optional marks a deleted key.
    std::map<std::string, std::optional<Value>> m_pending;
    // The table is to be emptied before the pending changes are written.
    bool m_clearAll = false;
};

// Created on first use and destroyed at program exit, when its destructor saves what is still
// pending.
Store& TheStore()
{
    static Store store;
    return store;
}
} // namespace

void PlayerPrefs::Open(const std::string& file)
{
    TheStore().Open(file);
}
void PlayerPrefs::Close()
{
    TheStore().Close();
}
bool PlayerPrefs::IsPersistent()
{
    return TheStore().persistent();
}
bool PlayerPrefs::IsReadOnly()
{
    return TheStore().readOnly();
}
std::filesystem::path PlayerPrefs::file()
{
    return TheStore().path();
}

int PlayerPrefs::GetInt(const std::string& key, int def)
{
    const Value* v = TheStore().Find(key);
    const auto* i = v != nullptr ? std::get_if<long long>(v) : nullptr;
    // Stored integers are 64 bits wide, and SetStored can put in ones an int cannot hold:
    // 3000000000 is above INT_MAX, so it gives the default instead of a cut-off number. A value of
    // another type gives the default too.
    if (i == nullptr || *i < INT_MIN || *i > INT_MAX)
        return def;
    return static_cast<int>(*i);
}

void PlayerPrefs::SetInt(const std::string& key, int value)
{
    // Widened because the store knows one integer type, the one GetInt looks for.
    TheStore().Set(key, static_cast<long long>(value));
}

float PlayerPrefs::GetFloat(const std::string& key, float def)
{
    const Value* v = TheStore().Find(key);
    // Matches fractions alone: a key written with SetInt gives the default here, with no
    // conversion.
    const auto* d = v != nullptr ? std::get_if<double>(v) : nullptr;
    return d != nullptr ? static_cast<float>(*d) : def;
}

void PlayerPrefs::SetFloat(const std::string& key, float value)
{
    // Every float fits a double exactly, so GetFloat returns the number that was set.
    TheStore().Set(key, static_cast<double>(value));
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& def)
{
    const Value* v = TheStore().Find(key);
    const auto* s = v != nullptr ? std::get_if<std::string>(v) : nullptr;
    return s != nullptr ? *s : def;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value)
{
    TheStore().Set(key, value);
}

std::optional<PlayerPrefs::Value> PlayerPrefs::GetStored(const std::string& key)
{
    const Value* v = TheStore().Find(key);
    // Hands out a copy with its stored type, where the typed getters fall back to a default on a
    // mismatch.
    return v != nullptr ? std::optional<Value>(*v) : std::nullopt;
}

void PlayerPrefs::SetStored(const std::string& key, const Value& value)
{
    TheStore().Set(key, value);
}

bool PlayerPrefs::HasKey(const std::string& key)
{
    // True for a value of whatever type, so a typed getter may still return its default for this
    // key.
    return TheStore().Find(key) != nullptr;
}
void PlayerPrefs::DeleteKey(const std::string& key)
{
    TheStore().Delete(key);
}
void PlayerPrefs::DeleteAll()
{
    // Takes effect in memory at once; the file keeps its rows until the next save.
    TheStore().DeleteAll();
}
bool PlayerPrefs::Save()
{
    return TheStore().Commit(true);
}
void PlayerPrefs::SetSavedHook(std::function<void()> hook)
{
    // Replaces the earlier hook, and an empty function turns the call off.
    SavedHook() = std::move(hook);
}
bool PlayerPrefs::HasUnsavedChanges()
{
    // Stays true after a change when the file cannot be written, since such changes remain
    // pending.
    return TheStore().dirty();
}
} // namespace engine
