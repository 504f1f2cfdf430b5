/*
 * Logs an event's name, gathers its list of text pairs into a parameter map, and passes both on to
 * the analytics hub.
 */
#include "analytics/FirebaseController.h"

#include "analytics/AnalyticsController.h"
#include "engine/core/Log.h"

void FirebaseController::GALogEvent(const std::string& eventName, const Parameters& parameters)
{
    engine::Log::Info("[FirebaseController] [Event] " + eventName);
    AnalyticsParams sent;
    // A name listed twice keeps its last value, and the map orders the names alphabetically, not
    // as listed.
    for (const auto& [name, value] : parameters)
        sent[name] = value;
    AnalyticsController::sendEvent(eventName, sent);
}
