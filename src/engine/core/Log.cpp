#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>

namespace engine
{
namespace
{
struct LogState
{
    std::mutex mutex;
    std::ofstream file;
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
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    localtime_r(&t, &tm);
    char buffer[64];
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
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                         message.data());
            std::fflush(stderr);
        }
        if (s.file.is_open())
        {
            s.file << WallClock() << " [" << LevelName(level) << "] " << message << '\n';
            s.file.flush();
        }
    }
    s.sinks.Raise(level, message);
}

bool Log::SetFile(const std::filesystem::path& path)
{
    LogState& s = State();
    std::string failure;
    {
        std::lock_guard lock(s.mutex);
        s.file.close();
        s.path.clear();
        std::error_code ec;
        if (path.has_parent_path())
            std::filesystem::create_directories(path.parent_path(), ec);
        if (std::filesystem::exists(path, ec))
        {
            std::filesystem::path previous = path;
            previous += ".prev";
            std::filesystem::rename(path, previous, ec);
        }
        s.file.open(path, std::ios::out | std::ios::trunc);
        if (s.file.is_open())
            s.path = path;
        else
            failure = "Log: cannot open log file " + path.string();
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
    s.file.close();
    s.path.clear();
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
