#include "progress/BoostCounters.h"

#include "engine/storage/PlayerPrefs.h"

namespace BoostCounters
{
const char* KeyOf(BoostType type)
{
    switch (type)
    {
    case BoostType::Automove:
        return kSolverUses;
    case BoostType::Highlight:
        return kHighlightUses;
    case BoostType::Remove:
        return kRemoveUses;
    }
    return kSolverUses;
}

int FirstGrantOf(BoostType type)
{
    switch (type)
    {
    case BoostType::Automove:
        return 2;
    case BoostType::Highlight:
        return 5;
    case BoostType::Remove:
        return 1;
    }
    return 0;
}

int Uses(BoostType type)
{
    return engine::PlayerPrefs::GetInt(KeyOf(type), 0);
}

bool GrantFirstBoosts()
{
    bool wrote = false;
    for (BoostType type : {BoostType::Automove, BoostType::Highlight, BoostType::Remove})
        if (!engine::PlayerPrefs::HasKey(KeyOf(type)))
        {
            engine::PlayerPrefs::SetInt(KeyOf(type), FirstGrantOf(type));
            wrote = true;
        }
    if (wrote)
        engine::PlayerPrefs::Save();
    return wrote;
}
} // namespace BoostCounters
