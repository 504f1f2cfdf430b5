#pragma once
// The version label: "v<version>_S<variant>_L<level cohort>" once the level cohort has been
// drawn (the preference "LevelCohorts" exists), empty before. The variant is a second test
// group number set in the scene; it stays the same from one launch to the next.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine
{
class Text;
}

class VersionText : public engine::Behaviour
{
public:
    // Scene settings: the label (this object's text when unset) and the variant number.
    engine::Ref<engine::Text> m_Text;
    int m_SecondVariant = 1;

    void Start() override;

    // The label for the stored values, as Start shows it.
    std::string Label() const;
};
