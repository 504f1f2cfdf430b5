#pragma once
// The debug panel: a number field whose value lands in `yPos` when editing ends (nothing reads
// it yet). It is reachable only in a debug build or when the game was started with
// --debug-panel; Allowed() says which.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine
{
class InputField;
}

class DebugPanel : public engine::Behaviour
{
public:
    int yPos = 0;
    // Scene setting: the number field (EditEnd is bound to its end of editing).
    engine::Ref<engine::InputField> m_NumberField;

    void Start() override;
    // Takes `str` as a whole number; anything else, a number too large for an int included,
    // leaves yPos as it was. Returns whether it was taken.
    bool EditEnd(const std::string& str);

    // A debug build, or the command line asked for the panel.
    static bool Allowed();
    static void AllowFromCommandLine(bool allow) { s_CommandLine = allow; }

private:
    static inline bool s_CommandLine = false;
};
