#pragma once
// The analytics service's controller: the game's screens report their events through its
// static calls, which log each event and hand it to the analytics service.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

class FirebaseController : public engine::Behaviour
{
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    // Logs "[FirebaseController] [Event] <name>", then sends the event with its text
    // parameters (none when the list is empty) to the analytics service.
    static void GALogEvent(const std::string& eventName, const Parameters& parameters = {});

    // True once the service's start-up check succeeded. The start-up check arrives with the
    // service's own start; events are sent whatever this says.
    bool CanUseFirebase() const { return m_CanUseFirebase; }

private:
    bool m_CanUseFirebase = false;
};
