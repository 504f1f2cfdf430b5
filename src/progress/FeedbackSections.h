#pragma once
// The feedback report's sections about the stored progress. Each is placed beside the game's
// feedback form, which it fills on every submit.

#include <string>

#include "engine/feedback/FeedbackForm.h"

// The stored progress, raw ("ProgressV3" and the "PROGRESSV3" text).
class DumpProgressV3 : public engine::FeedbackSectionProvider
{
protected:
    std::string SectionText() const override;
};

// The consent answer and the level cohort ("Player Prefs").
class DumpPlayerPrefs : public engine::FeedbackSectionProvider
{
protected:
    std::string SectionText() const override;
};
