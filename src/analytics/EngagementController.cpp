#include "analytics/EngagementController.h"

#include "engine/core/Log.h"

void EngagementController::EnableReviewRequest()
{
    // Nothing to configure while no rating-prompt service is bound.
}

void EngagementController::LevelCompleted()
{
    engine::Log::Info("[ApplicationRater] User Did Significant Event.");
    // No rating-prompt service is bound: it is never supported, so no review is requested.
}
