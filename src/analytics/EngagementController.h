#pragma once
// The store-review prompts: configures the rating-prompt service once per start of the main
// scene and reports every completed level to it.
//
// The rating-prompt service is not wired in yet, so configuring it does nothing for now; the
// game controller already calls it at its creation, where it belongs.

#include <string>

#include "shell/Singleton.h"

class EngagementController : public Singleton<EngagementController>
{
public:
    // Configures the rating prompts for this start of the main scene (called by the game
    // controller when it is created). Does nothing until the rating-prompt service exists.
    static void EnableReviewRequest();

    // After each completed level: reports a significant event to the rating-prompt service and
    // asks for the in-app review when the service says its conditions are met (never, while no
    // service is bound).
    static void LevelCompleted();

    // The application's store identifier and the store it was installed from, once known.
    static inline std::string _applicationID;
    static inline std::string _implementation;
};
