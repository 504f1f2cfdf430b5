/*
 * Turns a small text script into a list of steps and plays them back as finger and key input in a
 * running scene. The parser checks the whole text before anything runs, so a bad line stops the
 * script before its first step. The steps are then copied into a component whose routine, begun at
 * its start, works through them in order and lets frames pass between inputs. Objects are looked
 * up when their step comes up, not at parsing, so a step may name something that an earlier step
 * brought up.
 */
#include "scenes/InputScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace
{
// Accepts the word only if strtof used all of it: "1.5" passes, "1.5x" stops at the x and fails.
// `out` keeps its old value on failure.
bool ReadFloat(const std::string& text, float& out)
{
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // The empty word needs its own test: strtof stops at once on the terminating zero, which would
    // otherwise pass as the number 0.
    if (text.empty() || *end != '\0')
        return false;
    out = v;
    return true;
}

// Reads a whole number from 0 to 1000000. A number too big for long comes back from strtol as its
// largest value, so the upper limit rejects that too and the cast to int loses nothing.
bool ReadCount(const std::string& text, int& out)
{
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < 0 || v > 1000000)
        return false;
    out = int(v);
    return true;
}

// The left and bottom edges count as inside, the right and top ones do not: on a screen 1080 wide,
// x = 1079.5 is on it and x = 1080 is off.
bool OnScreen(glm::vec2 p)
{
    return p.x >= 0.0f && p.y >= 0.0f && p.x < float(engine::Screen::width()) &&
           p.y < float(engine::Screen::height());
}

// Where the object lies on the screen, in the touch system's pixels. Interface objects that share
// a name (the same tile on each page of a carousel) are told apart by where they lie: the first
// one whose centre is on the screen is taken, else the first one found.
std::optional<glm::vec2> ScreenPointOf(const std::string& name)
{
    engine::GameObject* object = engine::SceneManager::ActiveScene().Find(name);
    if (!object)
        return std::nullopt;
    if (auto* rect = object->GetComponent<engine::RectTransform>())
    {
        const auto centre = [](const engine::RectTransform& t)
        {
            const engine::Rect r = t.WorldRect();
            return glm::vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        };
        glm::vec2 point = centre(*rect);
        // A path already says which object is meant, and the search below compares bare names, so
        // a name with a slash keeps the object found first even when it is off the screen.
        if (!OnScreen(point) && name.find('/') == std::string::npos)
            engine::SceneManager::ActiveScene().VisitComponents(
                false,
                [&](engine::Component& c)
                {
                    auto* t = dynamic_cast<engine::RectTransform*>(&c);
                    // True goes on to the next component, false ends the search with this one's
                    // centre taken. If none fits, `point` still holds the first object's centre.
                    if (!t || t->gameObject().name() != name || !OnScreen(centre(*t)))
                        return true;
                    point = centre(*t);
                    return false;
                });
        return point;
    }
    // Anything without a rectangle is placed through the main camera; with no camera there is no
    // point and the step is skipped like one for a missing object.
    const engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return std::nullopt;
    const glm::vec3 p = camera->WorldToScreenPoint(object->transform().position());
    return glm::vec2(p.x, p.y);
}

// Turns a world offset into pixels by projecting the origin and the offset and taking the
// difference, so the camera's own position cancels out. If 11.2 units fill 1120 pixels, a dx of 2
// moves the point 200 pixels right. Without a camera the drag ends where it began.
glm::vec2 WorldOffsetOnScreen(glm::vec2 from, float dx, float dy)
{
    const engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return from;
    const glm::vec3 a = camera->WorldToScreenPoint({0.0f, 0.0f, 0.0f});
    const glm::vec3 b = camera->WorldToScreenPoint({dx, dy, 0.0f});
    return from + glm::vec2(b.x - a.x, b.y - a.y);
}

class InputScriptPlayer : public engine::Behaviour
{
public:
    explicit InputScriptPlayer(std::vector<InputScriptStep> steps) : m_steps(std::move(steps)) {}
    void Start() override { StartRoutine(Play()); }

private:
    engine::Routine Play()
    {
        // The routine holds a reference into m_steps across its waits, so the list must not change
        // while it plays.
        for (const InputScriptStep& step : m_steps)
        {
            if (step.kind == InputScriptStep::Kind::Wait)
            {
                co_await engine::WaitFrames(step.frames);
                continue;
            }
            if (step.kind == InputScriptStep::Kind::Key)
            {
                engine::Log::Info(std::string("[InputScript] key ") +
                                  engine::KeyName(engine::KeyCode(step.key)));
                engine::Input::KeyDown(engine::KeyCode(step.key), step.modifiers);
                co_await engine::WaitFrames(1);
                continue;
            }
            if (step.kind == InputScriptStep::Kind::Shot)
            {
                engine::Display* display = engine::Display::Current();
                if (!display)
                {
                    engine::Log::Error("[InputScript] No display to take the shot " + step.object + " from.");
                    continue;
                }
                engine::Log::Info("[InputScript] shot " + step.object);
                // The callback takes its own copy of the name, so it does not depend on the step
                // still being there when the result arrives.
                const std::string file = step.object;
                display->Screenshot(file,
                                    [file](bool ok)
                                    {
                                        if (!ok)
                                            engine::Log::Error("[InputScript] The shot " + file +
                                                               " was not written.");
                                    });
                // The frame that passes here keeps the next step's input out of the picture.
                co_await engine::WaitFrames(1);
                continue;
            }
            // A swipe brings its own start in pixels; a tap or a drag asks where its object is
            // now.
            const std::optional<glm::vec2> start = step.kind == InputScriptStep::Kind::Swipe
                                                       ? std::optional<glm::vec2>(glm::vec2(step.x, step.y))
                                                       : ScreenPointOf(step.object);
            if (!start)
            {
                engine::Log::Error("[InputScript] No active object \"" + step.object + "\"; step skipped.");
                continue;
            }
            const char* verb = step.kind == InputScriptStep::Kind::Tap     ? "tap "
                               : step.kind == InputScriptStep::Kind::Swipe ? "swipe "
                                                                           : "drag ";
            engine::Log::Info("[InputScript] " + std::string(verb) +
                              (step.kind == InputScriptStep::Kind::Swipe
                                   ? std::to_string(int(step.x)) + " " + std::to_string(int(step.y))
                                   : step.object));
            // Every gesture uses finger 0, so each must be lifted before the next begins. The wait
            // after it puts press and release in different frames.
            engine::Input::FingerDown(0, *start);
            co_await engine::WaitFrames(1);
            glm::vec2 end = *start;
            if (step.kind == InputScriptStep::Kind::Drag || step.kind == InputScriptStep::Kind::Swipe)
            {
                end = step.kind == InputScriptStep::Kind::Drag ? WorldOffsetOnScreen(*start, step.dx, step.dy)
                                                               : *start + glm::vec2(step.dx, step.dy);
                // The parser refuses 0 frames for these steps, but a list built in code may hold
                // it; one move then still reaches the end.
                const int frames = std::max(step.frames, 1);
                for (int i = 1; i <= frames; ++i)
                {
                    // Each position is worked out from the start instead of added to the last, so
                    // rounding does not build up. A 200 pixel offset over 4 frames gives 50, 100,
                    // 150 and 200.
                    engine::Input::FingerMove(0, *start + (end - *start) * (float(i) / float(frames)));
                    co_await engine::WaitFrames(1);
                }
            }
            engine::Input::FingerUp(0, end);
            co_await engine::WaitFrames(1);
        }
        engine::Log::Info("[InputScript] done");
    }

    std::vector<InputScriptStep> m_steps;
};
} // namespace

// An empty result means success. `out` is replaced only when every line was good; on an error it
// stays as it was.
std::optional<std::string> ParseInputScript(std::string_view text, std::vector<InputScriptStep>& out)
{
    std::vector<InputScriptStep> steps;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line))
    {
        // Blank and comment lines are counted as well, so the number in a message matches the
        // text.
        ++number;
        const std::string where = "line " + std::to_string(number) + ": ";
        // Words part at blanks; a word in double quotes keeps its blanks ("Level 5").
        std::vector<std::string> w;
        for (std::size_t at = 0; at < line.size();)
        {
            if (std::isspace(static_cast<unsigned char>(line[at])))
            {
                ++at;
                continue;
            }
            // Only a # that begins the first word starts a comment; later in the line it is part
            // of a word.
            if (w.empty() && line[at] == '#')
                break;
            // A quote counts only at the start of a word, and the closing one ends the word even
            // if no blank follows. "" gives an empty word, which still counts towards the line's
            // length.
            if (line[at] == '"')
            {
                const std::size_t close = line.find('"', at + 1);
                if (close == std::string::npos)
                    return where + "a quote is not closed";
                w.push_back(line.substr(at + 1, close - at - 1));
                at = close + 1;
                continue;
            }
            std::size_t end = at;
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])))
                ++end;
            w.push_back(line.substr(at, end - at));
            at = end;
        }
        if (w.empty())
            continue;
        InputScriptStep step;
        // Each branch tests the word count too, so a known verb with too few or too many words
        // ends in the last branch and its list of forms.
        if (w[0] == "wait" && w.size() == 2)
        {
            if (!ReadCount(w[1], step.frames))
                return where + "'" + w[1] + "' is not a number of frames";
        }
        else if (w[0] == "tap" && w.size() == 2)
        {
            step.kind = InputScriptStep::Kind::Tap;
            step.object = w[1];
            if (step.object.empty())
                return where + "an empty name names no object";
        }
        else if (w[0] == "drag" && w.size() == 5)
        {
            step.kind = InputScriptStep::Kind::Drag;
            step.object = w[1];
            if (!ReadFloat(w[2], step.dx) || !ReadFloat(w[3], step.dy))
                return where + "the offset '" + w[2] + " " + w[3] + "' is not two numbers";
            if (!ReadCount(w[4], step.frames) || step.frames == 0)
                return where + "'" + w[4] + "' is not a number of frames above 0";
        }
        else if (w[0] == "key" && w.size() == 2)
        {
            step.kind = InputScriptStep::Kind::Key;
            std::string_view name = w[1];
            // Each prefix is tried once, in this order: "ctrl+shift+z" sets both bits and leaves
            // "z" as the key's name.
            for (const auto& [prefix, bit] : {std::pair{std::string_view("ctrl+"), int(engine::ModCtrl)},
                                              std::pair{std::string_view("shift+"), int(engine::ModShift)},
                                              std::pair{std::string_view("alt+"), int(engine::ModAlt)}})
                if (name.substr(0, prefix.size()) == prefix)
                {
                    step.modifiers |= bit;
                    name.remove_prefix(prefix.size());
                }
            const engine::KeyCode key = engine::KeyFromName(name);
            if (key == engine::KeyCode::None)
                return where + "'" + w[1] + "' is not a key";
            step.key = int(key);
        }
        else if (w[0] == "swipe" && w.size() == 6)
        {
            step.kind = InputScriptStep::Kind::Swipe;
            if (!ReadFloat(w[1], step.x) || !ReadFloat(w[2], step.y))
                return where + "the point '" + w[1] + " " + w[2] + "' is not two numbers";
            if (!ReadFloat(w[3], step.dx) || !ReadFloat(w[4], step.dy))
                return where + "the offset '" + w[3] + " " + w[4] + "' is not two numbers";
            if (!ReadCount(w[5], step.frames) || step.frames == 0)
                return where + "'" + w[5] + "' is not a number of frames above 0";
        }
        else if (w[0] == "shot" && w.size() == 2)
        {
            step.kind = InputScriptStep::Kind::Shot;
            step.object = w[1];
        }
        else
            return where +
                   "expected 'wait N', 'tap NAME', 'drag NAME DX DY N', 'key KEY', 'swipe X Y DX DY N' or "
                   "'shot FILE', got '" +
                   line + "'";
        steps.push_back(std::move(step));
    }
    out = std::move(steps);
    return std::nullopt;
}

void AddInputScriptPlayer(engine::Scene& scene, const std::vector<InputScriptStep>& steps)
{
    if (!steps.empty())
        scene.CreateObject("InputScript").AddComponent<InputScriptPlayer>(steps);
}
