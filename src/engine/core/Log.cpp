/*
 * Sends log lines out through one process-wide state. Write formats a line for stderr and for the
 * current file while holding the mutex, then raises it to the sinks after letting go. The
 * functions that set, close or read the file and the console switch take the same mutex, so a
 * change falls between two lines and never inside one.
 */
#include "engine/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <system_error>

namespace engine
{
namespace
{
struct LogState
{
    // Covers file, path and console. It is not recursive, so code that holds it must not call
    // Write or anything that logs.
    std::mutex mutex;
    std::FILE* file = nullptr;
    // Empty whenever file is null: both are cleared together, and this is set only after a
    // successful open.
    std::filesystem::path path;
    bool console = true;
    Event<Log::Level, std::string_view> sinks;
};

LogState& State()
{
    // Leaked on purpose: objects torn down at exit may still log.
    static LogState* state = new LogState();
    return *state;
}

std::string WallClock()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    // Keeps only the part below one second: 1700000000123 ms since the epoch gives 123.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    localtime_r(&t, &tm);
    char buffer[64];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024-01.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buffer;
}
} // namespace

const char* Log::LevelName(Level level)
{
    switch (level)
    {
    case Level::Info:
        return "info";
    case Level::Warning:
        return "warning";
    case Level::Error:
        return "error";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "?";
}

void Log::Info(std::string_view message)
{
    Write(Level::Info, message);
}

void Log::Warning(std::string_view message)
{
    Write(Level::Warning, message);
}

void Log::Error(std::string_view message)
{
    Write(Level::Error, message);
}

void Log::Write(Level level, std::string_view message)
{
    LogState& s = State();
    {
        std::lock_guard lock(s.mutex);
        if (s.console)
        {
            // The explicit length is needed because a string_view need not end in a null
            // character.
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                         message.data());
            std::fflush(stderr);
        }
        if (s.file != nullptr)
        {
            std::fprintf(s.file, "%s [%s] %.*s\n", WallClock().c_str(), LevelName(level),
                         static_cast<int>(message.size()), message.data());
            std::fflush(s.file);
        }
    }
    // Raised outside the lock, so a sink may itself log or change the log's settings without
    // deadlocking.
    s.sinks.Raise(level, message);
}

namespace
{
// The caller must already hold the mutex.
void CloseLocked(LogState& s)
{
    if (s.file != nullptr)
        std::fclose(s.file);
    s.file = nullptr;
    s.path.clear();
}

// A new regular file at `path`, never reached through a symbolic link: whatever stands there
// (an earlier log, or a link that may point anywhere) has been moved aside first.
std::FILE* OpenNoFollow(const std::filesystem::path& path, std::string& failure)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // Something still stands at the path, for instance because the rename failed. A plain file is
    // emptied and reused; a symbolic link makes this open fail too.
    if (fd < 0 && errno == EEXIST)
        fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
    {
        failure = std::strerror(errno);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "w");
    if (file == nullptr)
    {
        // errno is read before close, which may overwrite it. A failed fdopen does not take over
        // the descriptor.
        failure = std::strerror(errno);
        ::close(fd);
    }
    return file;
}
} // namespace

bool Log::SetFile(const std::filesystem::path& path)
{
    LogState& s = State();
    std::string failure;
    {
        std::lock_guard lock(s.mutex);
        // The old file goes first, so if the open below fails the log has no file at all.
        CloseLocked(s);
        std::error_code ec;
        if (path.has_parent_path())
            std::filesystem::create_directories(path.parent_path(), ec);
        // symlink_status: a link (even one pointing nowhere) is moved itself, not followed.
        if (std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
        {
            // += extends the file name itself: game.log becomes game.log.prev.
            std::filesystem::path previous = path;
            previous += ".prev";
            std::filesystem::rename(path, previous, ec);
        }
        std::string reason;
        s.file = OpenNoFollow(path, reason);
        if (s.file != nullptr)
            s.path = path;
        else
            failure = "Log: cannot open log file " + path.string() + " (" + reason + ")";
    }
    if (!failure.empty())
    {
        Error(failure);
        return false;
    }
    return true;
}

void Log::CloseFile()
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    CloseLocked(s);
}

std::filesystem::path Log::file()
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.path;
}

void Log::SetConsole(bool enabled)
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.console = enabled;
}

Subscription Log::AddSink(std::function<void(Level, std::string_view)> sink)
{
    return State().sinks.Subscribe(std::move(sink));
}
} // namespace engine
