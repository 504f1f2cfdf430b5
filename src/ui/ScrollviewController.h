#pragma once
// The paged level select and the shop's page scroller. Only the flag that play reads is here
// so far; the pages, their dragging and the level buttons join it with the paged select.

#include "engine/core/Component.h"

class ScrollviewController : public engine::Behaviour
{
public:
    // True while the current play was started from the paged level select: the next level is
    // then the one after the current level, not the player's next uncleared one. The title
    // screen's entry into play clears it.
    static inline bool m_StartFromLevelSelect = false;
};
