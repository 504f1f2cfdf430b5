#include "engine/storage/PlayerPrefs.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <ctime>
#include <map>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <variant>

#include "engine/core/Log.h"

namespace engine
{
namespace
{
using Value = std::variant<long long, double, std::string>;

// Statement handle that finalises itself.
struct Statement
{
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return stmt != nullptr; }
};

void BindText(sqlite3_stmt* stmt, int index, const std::string& text)
{
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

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
        Close();
        m_path = path;
        std::error_code ec;
        if (path.has_parent_path())
            std::filesystem::create_directories(path.parent_path(), ec);

        std::string error;
        int code = TryLoad(error);
        if (code == SQLITE_OK)
            return;
        CloseDb();
        m_values.clear();

        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        {
            Log::Error("[PlayerPrefs] The preference store " + path.string() +
                       " is in use by another process (" + error +
                       "); this run keeps its preferences in memory only.");
            return;
        }
        if (!std::filesystem::is_regular_file(path, ec))
        {
            Log::Error("[PlayerPrefs] The preference store " + path.string() +
                       " cannot be opened or created (" + error +
                       "); this run keeps its preferences in memory only.");
            return;
        }

        std::filesystem::path aside = AsideName(path);
        std::filesystem::rename(path, aside, ec);
        if (ec)
        {
            Log::Error("[PlayerPrefs] The preference store " + path.string() + " cannot be read (" + error +
                       ") nor moved aside (" + ec.message() +
                       "); it is left untouched and this run keeps its preferences in memory only.");
            return;
        }
        // Journal files belong to the file they were written for.
        for (const char* suffix : {"-wal", "-shm", "-journal"})
        {
            std::filesystem::path side = path.string() + suffix;
            if (std::filesystem::exists(side, ec))
                std::filesystem::rename(side, aside.string() + suffix, ec);
        }
        std::string retryError;
        if (TryLoad(retryError) != SQLITE_OK)
        {
            CloseDb();
            m_values.clear();
            Log::Error("[PlayerPrefs] The preference store " + path.string() + " cannot be read (" + error +
                       "); it was moved to " + aside.string() + ", and a new store cannot be created (" +
                       retryError + "); this run keeps its preferences in memory only.");
            return;
        }
        Log::Error("[PlayerPrefs] The preference store " + path.string() + " cannot be read (" + error +
                   "); it was moved to " + aside.string() + " and the game starts with an empty store.");
    }

    void Close()
    {
        if (m_db != nullptr)
            Commit(true);
        CloseDb();
        m_values.clear();
        m_pending.clear();
        m_clearAll = false;
        m_path.clear();
    }

    bool persistent() const { return m_db != nullptr; }
    bool dirty() const { return !m_pending.empty() || m_clearAll; }
    const std::filesystem::path& path() const { return m_path; }

    const Value* Find(const std::string& key) const
    {
        auto it = m_values.find(key);
        return it == m_values.end() ? nullptr : &it->second;
    }

    void Set(const std::string& key, Value value)
    {
        m_values[key] = value;
        m_pending[key] = std::move(value);
    }

    void Delete(const std::string& key)
    {
        if (m_values.erase(key) > 0 || m_pending.count(key) > 0)
            m_pending[key] = std::nullopt;
    }

    void DeleteAll()
    {
        m_values.clear();
        m_pending.clear();
        m_clearAll = true;
    }

    bool Commit(bool logErrors)
    {
        if (m_db == nullptr)
        {
            // In memory only: there is nowhere to write to.
            m_pending.clear();
            m_clearAll = false;
            return true;
        }
        if (m_pending.empty() && !m_clearAll)
            return true;
        std::string error;
        if (!Exec("BEGIN IMMEDIATE", error) || !WritePending(error) || !Exec("COMMIT", error))
        {
            std::string ignored;
            Exec("ROLLBACK", ignored);
            if (logErrors)
                Log::Error("[PlayerPrefs] Saving the preference store " + m_path.string() + " failed (" +
                           error + "); the changes are kept for the next save.");
            return false;
        }
        m_pending.clear();
        m_clearAll = false;
        return true;
    }

private:
    bool Exec(const char* sql, std::string& error)
    {
        char* message = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK)
            return true;
        error = message != nullptr ? message : sqlite3_errmsg(m_db);
        sqlite3_free(message);
        return false;
    }

    bool WritePending(std::string& error)
    {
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
            sqlite3_stmt* stmt = value ? upsert.stmt : remove.stmt;
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            BindText(stmt, 1, key);
            if (value)
            {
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

    // Opens m_path and reads every entry into memory. Returns SQLITE_OK or the failing code.
    int TryLoad(std::string& error)
    {
        int code =
            sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (code != SQLITE_OK)
        {
            error = m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
            return code;
        }
        sqlite3_busy_timeout(m_db, 2000);
        sqlite3_extended_result_codes(m_db, 0);

        auto fail = [&](int failed)
        {
            error = sqlite3_errmsg(m_db);
            return failed != SQLITE_OK ? failed : SQLITE_ERROR;
        };
        // A foreign or damaged file fails here, before anything is written to it.
        {
            Statement check(m_db, "PRAGMA quick_check");
            if (!check)
                return fail(sqlite3_errcode(m_db));
            int step = sqlite3_step(check.stmt);
            if (step != SQLITE_ROW)
                return fail(step);
            const unsigned char* verdict = sqlite3_column_text(check.stmt, 0);
            if (verdict == nullptr || std::string(reinterpret_cast<const char*>(verdict)) != "ok")
            {
                error = "integrity check: " +
                        std::string(verdict ? reinterpret_cast<const char*>(verdict) : "no answer");
                return SQLITE_CORRUPT;
            }
        }
        std::string execError;
        if (!Exec("PRAGMA journal_mode=WAL", execError) || !Exec("PRAGMA synchronous=FULL", execError) ||
            !Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value)", execError))
        {
            error = execError;
            int code2 = sqlite3_errcode(m_db);
            return code2 != SQLITE_OK ? code2 : SQLITE_ERROR;
        }

        Statement all(m_db, "SELECT key, value FROM prefs");
        if (!all)
            return fail(sqlite3_errcode(m_db));
        int step;
        while ((step = sqlite3_step(all.stmt)) == SQLITE_ROW)
        {
            const char* k = static_cast<const char*>(sqlite3_column_blob(all.stmt, 0));
            std::string key(k != nullptr ? k : "", sqlite3_column_bytes(all.stmt, 0));
            switch (sqlite3_column_type(all.stmt, 1))
            {
            case SQLITE_INTEGER:
                m_values[key] = static_cast<long long>(sqlite3_column_int64(all.stmt, 1));
                break;
            case SQLITE_FLOAT:
                m_values[key] = sqlite3_column_double(all.stmt, 1);
                break;
            default:
            {
                const char* v = static_cast<const char*>(sqlite3_column_blob(all.stmt, 1));
                m_values[key] = std::string(v != nullptr ? v : "", sqlite3_column_bytes(all.stmt, 1));
            }
            }
        }
        if (step != SQLITE_DONE)
            return fail(step);
        return SQLITE_OK;
    }

    void CloseDb()
    {
        if (m_db != nullptr)
            sqlite3_close(m_db);
        m_db = nullptr;
    }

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
        for (int n = 2; std::filesystem::exists(candidate, ec); ++n)
            candidate = base + "-" + std::to_string(n);
        return candidate;
    }

    sqlite3* m_db = nullptr;
    std::filesystem::path m_path;
    std::unordered_map<std::string, Value> m_values;
    // Changes since the last Save; an empty optional marks a deleted key.
    std::map<std::string, std::optional<Value>> m_pending;
    bool m_clearAll = false;
};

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
std::filesystem::path PlayerPrefs::file()
{
    return TheStore().path();
}

int PlayerPrefs::GetInt(const std::string& key, int def)
{
    const Value* v = TheStore().Find(key);
    const auto* i = v != nullptr ? std::get_if<long long>(v) : nullptr;
    if (i == nullptr || *i < INT_MIN || *i > INT_MAX)
        return def;
    return static_cast<int>(*i);
}

void PlayerPrefs::SetInt(const std::string& key, int value)
{
    TheStore().Set(key, static_cast<long long>(value));
}

float PlayerPrefs::GetFloat(const std::string& key, float def)
{
    const Value* v = TheStore().Find(key);
    const auto* d = v != nullptr ? std::get_if<double>(v) : nullptr;
    return d != nullptr ? static_cast<float>(*d) : def;
}

void PlayerPrefs::SetFloat(const std::string& key, float value)
{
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

bool PlayerPrefs::HasKey(const std::string& key)
{
    return TheStore().Find(key) != nullptr;
}
void PlayerPrefs::DeleteKey(const std::string& key)
{
    TheStore().Delete(key);
}
void PlayerPrefs::DeleteAll()
{
    TheStore().DeleteAll();
}
bool PlayerPrefs::Save()
{
    return TheStore().Commit(true);
}
bool PlayerPrefs::HasUnsavedChanges()
{
    return TheStore().dirty();
}
} // namespace engine
