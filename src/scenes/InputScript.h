#pragma once
// Touches played from a small text script, so that checks of the running program (headless or
// in a window) can press buttons and drag vehicles exactly as a finger does. One step a line:
//
//   wait N              let N frames pass
//   tap NAME            a finger goes down on the object's centre and is lifted the next frame
//   drag NAME DX DY N   a finger goes down on the object's centre, moves by (DX, DY) world units
//                       over N frames and is lifted
//   key KEY             a key is pressed, then a frame passes; KEY is a key name ("tab",
//                       "left", "enter", "z"...) after any of "ctrl+", "shift+", "alt+"
//   swipe X Y DX DY N   a finger goes down at screen pixel (X, Y) (from the bottom-left corner, as
//                       the touch system counts), moves by (DX, DY) pixels over N frames and is
//                       lifted: a scroll of a list, or a drag wherever no named object is
//   shot FILE           writes the next drawn frame as a PNG (the run goes on; a failure is logged)
//   # ...               a comment (blank lines are skipped too)
//
// NAME is the name (or path) of an active object of the scene: an interface element is found by
// its rectangle, any other object by its position as the main camera sees it. A step whose
// object is missing logs an error and is skipped.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Scene;
}

struct InputScriptStep
{
    enum class Kind
    {
        Wait,
        Tap,
        Drag,
        Key,
        Swipe,
        Shot,
    };
    Kind kind = Kind::Wait;
    // The object's name, or the file of a shot.
    std::string object;
    // Where a swipe starts, in screen pixels.
    float x = 0.0f;
    float y = 0.0f;
    float dx = 0.0f;
    float dy = 0.0f;
    int frames = 0;
    // Key: the key (engine::KeyCode) and its modifiers (engine::KeyModifier bits).
    int key = 0;
    int modifiers = 0;
};

// The steps of a script, or the message of its first bad line ("line 3: ...").
std::optional<std::string> ParseInputScript(std::string_view text, std::vector<InputScriptStep>& out);

// Adds a player of the steps to the scene, which starts once the scene has started; nothing
// for an empty script.
void AddInputScriptPlayer(engine::Scene& scene, const std::vector<InputScriptStep>& steps);
