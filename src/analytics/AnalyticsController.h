#pragma once
// The analytics hub. Events handed to it go to the analytics service, an event sink bound in the
// project's container: in this build the local one, which appends each event as a line to
// analytics-events.log in the data folder.

#include <map>
#include <memory>
#include <string>
#include <variant>

#include "shell/Singleton.h"

using AnalyticsValue = std::variant<int, double, std::string>;
using AnalyticsParams = std::map<std::string, AnalyticsValue>;

class IAnalyticsEventSink
{
public:
    virtual ~IAnalyticsEventSink() = default;
    virtual void Send(const std::string& eventName, const AnalyticsParams& parameters) = 0;
};

// One line per event: "<UTC time> <event> name=value name=value"; line breaks in texts are
// written as "\n" so every event stays on its line.
class FileAnalyticsEventSink : public IAnalyticsEventSink
{
public:
    void Send(const std::string& eventName, const AnalyticsParams& parameters) override;
    static std::string FormatLine(const std::string& eventName, const AnalyticsParams& parameters);
    static constexpr const char* kFileName = "analytics-events.log";
};

class AnalyticsController : public Singleton<AnalyticsController>
{
public:
    // Where the last hint request came from ("ButtonClick" for the boost buttons); kept for the
    // hooks, not sent anywhere.
    static inline std::string hintShowFrom;

    // Hook run when a finished rewarded video grants its reward; it sends nothing.
    void HintShowRewarded(int diff, int stage, int level);

    // Both maps are merged (params2 wins on a shared name) and handed to the sink.
    static void sendEvent(const std::string& eventName, const AnalyticsParams& params1,
                          const AnalyticsParams& params2 = {});
    // Puts a sink in place of the bound one (tests capture events this way); nullptr returns to
    // the bound sink.
    static void SetEventSink(std::shared_ptr<IAnalyticsEventSink> sink);

private:
    static IAnalyticsEventSink& Sink();
    static inline std::shared_ptr<IAnalyticsEventSink> s_sink;
};
