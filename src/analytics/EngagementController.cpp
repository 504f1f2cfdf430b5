#include "analytics/EngagementController.h"

void EngagementController::EnableReviewRequest()
{
    // Nothing to configure while no rating-prompt service is bound.
}
