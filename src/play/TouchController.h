#pragma once
// Turns the platform's touches into one finger's Began / Moved / Ended stream in world units
// for the game controller. One finger is admitted at a time; a drag ends the moment the finger
// moves over the user interface (elements on layer 9 do not count as interface).

#include "common/Globals.h"
#include "engine/core/Event.h"
#include "shell/Singleton.h"

#include <set>
#include <span>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine
{
struct Touch;
}

// Subscribers receive (touchIndex = the finger id, touchType, position in world units).
using TouchEventDelegate = engine::Event<int, TouchType, glm::vec3>;

class TouchController : public Singleton<TouchController>
{
public:
    static inline int MAX_TOUCHES = 1;
    // Interface elements on this layer are not treated as interface.
    static constexpr int IGNORED_UI_LAYER = 9;
    // True while a menu (the shop) lies over the board: a touch that begins then is not the
    // board's, and the level's clock stands still.
    static inline bool m_BoardCovered = false;

    TouchEventDelegate touchEvent;

    void Update() override;

    // One frame's touches, in the platform's order (Update feeds the real ones).
    void Process(std::span<const engine::Touch> touches);

private:
    bool TouchedHUD(glm::vec2 screenPosition) const;

    std::set<int> activeTouchIDs;
};
