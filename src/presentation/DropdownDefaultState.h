#pragma once
// Makes the placeholder entry of an opened drop-down list unselectable. Enabled with the list
// (each time it opens), it looks once per frame for the entries; the first one after the list's
// template item is the placeholder: its toggle stops taking clicks and its check mark is hidden.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine
{
class GameObject;
}

class DropdownDefaultState : public engine::Behaviour
{
public:
    // Scene setting: the object that holds the list's entries.
    engine::Ref<engine::GameObject> m_Content;
    // Set while the entries have not shown up yet.
    bool m_Loop = false;

    void OnEnable() override;

private:
    engine::Routine WaitForEntries();
};
