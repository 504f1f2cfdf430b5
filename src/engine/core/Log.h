#pragma once
// Process-wide log: every line goes to stderr, to the log file once one is set, and to sinks.

#include <filesystem>
#include <functional>
#include <string_view>

#include "engine/core/Event.h"

namespace engine
{
class Log
{
public:
    enum class Level
    {
        Info,
        Warning,
        Error,
    };

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(Level level, std::string_view message);

    // Opens (truncates) the log file; an earlier file of that name is kept as "<name>.prev".
    // Returns false, after logging why, when the file cannot be opened.
    static bool SetFile(const std::filesystem::path& path);
    static void CloseFile();
    static std::filesystem::path file();

    // Echo to stderr (on by default).
    static void SetConsole(bool enabled);

    // Sinks see every line (tests capture the log through one).
    static Subscription AddSink(std::function<void(Level, std::string_view)> sink);

    static const char* LevelName(Level level);
};
} // namespace engine
