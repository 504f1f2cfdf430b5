/*
 * Each section's text is whatever SaveLoad's dump of the same name returns.
 */
#include "progress/FeedbackSections.h"

#include "progress/SaveLoad.h"

std::string DumpProgressV3::SectionText() const
{
    return SaveLoad::DumpProgressV3();
}

std::string DumpPlayerPrefs::SectionText() const
{
    return SaveLoad::DumpPlayerPrefs();
}
