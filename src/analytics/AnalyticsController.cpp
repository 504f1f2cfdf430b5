/*
 * Turns an event name and typed parameters into one escaped text line and appends it to a log in
 * the data folder. A call enters at sendEvent, which merges its two parameter maps and passes the
 * result to the current sink: the one set by SetEventSink, or else the one resolved from the
 * project's container. The file sink opens the log anew for an event and closes it when Send
 * returns, so it holds no file between calls.
 */
#include "analytics/AnalyticsController.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "shell/ProjectInstaller.h"

namespace
{
// Doubles a backslash as well as replacing line breaks, so a real line feed (written as one
// backslash and n) differs from a text that already held those two characters (written with two
// backslashes).
std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

std::string ValueText(const AnalyticsValue& value)
{
    if (const int* i = std::get_if<int>(&value))
        return std::to_string(*i);
    if (const double* d = std::get_if<double>(&value))
    {
        // A stream writes a double with six significant digits and no trailing zeros: 2.50 gives
        // "2.5" and 3.14159265 gives "3.14159".
        std::ostringstream s;
        s << *d;
        return s.str();
    }
    return Escaped(std::get<std::string>(value));
}
} // namespace

std::string FileAnalyticsEventSink::FormatLine(const std::string& eventName,
                                               const AnalyticsParams& parameters)
{
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    // Fills the caller's own struct in UTC, which is what the Z at the end of the stamp promises.
    gmtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &parts);
    std::ostringstream line;
    line << stamp << ' ' << Escaped(eventName);
    for (const auto& [name, value] : parameters)
        line << ' ' << Escaped(name) << '=' << ValueText(value);
    return line.str();
}

void FileAnalyticsEventSink::Send(const std::string& eventName, const AnalyticsParams& parameters)
{
    std::filesystem::path file = std::filesystem::path(engine::Application::persistentDataPath()) / kFileName;
    // Append mode creates a missing log and otherwise adds at its end, keeping earlier events.
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << FormatLine(eventName, parameters) << '\n';
    // A failed open ends up here too, because the stream stays in its failed state. The event is
    // then lost with a warning and the game goes on.
    if (!out)
        engine::Log::Warning("[AnalyticsController] Could not append the event " + eventName + " to " +
                             file.string());
}

void AnalyticsController::HintShowRewarded(int, int, int) {}

void AnalyticsController::sendEvent(const std::string& eventName, const AnalyticsParams& params1,
                                    const AnalyticsParams& params2)
{
    AnalyticsParams merged = params1;
    // Assignment replaces an entry of the same name: {a=1} merged with {a=2, b=3} sends {a=2,
    // b=3}.
    for (const auto& [name, value] : params2)
        merged[name] = value;
    Sink().Send(eventName, merged);
}

void AnalyticsController::SetEventSink(std::shared_ptr<IAnalyticsEventSink> sink)
{
    s_sink = std::move(sink);
}

IAnalyticsEventSink& AnalyticsController::Sink()
{
    if (s_sink)
        return *s_sink;
    return ProjectInstaller::Context().Resolve<IAnalyticsEventSink>();
}
