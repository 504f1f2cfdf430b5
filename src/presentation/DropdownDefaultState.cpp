/*
 * Polls the list's content object from a routine started on enable, and stops in the first frame
 * that finds a second child.
 */
#include "presentation/DropdownDefaultState.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

void DropdownDefaultState::OnEnable()
{
    m_Loop = true;
    StartRoutine(WaitForEntries());
}

engine::Routine DropdownDefaultState::WaitForEntries()
{
    while (m_Loop)
    {
        engine::GameObject* content = m_Content.get();
        if (content && content->children().size() > 1)
        {
            engine::GameObject* entry = content->children()[1];
            if (auto* toggle = entry->GetComponent<engine::Toggle>())
            {
                toggle->SetInteractable(false);
                if (!toggle->gameObject().children().empty())
                    toggle->gameObject().children().front()->SetActive(false);
            }
            // Ends the polling even when the entry has no toggle, so one entry at most is handled
            // per opening.
            m_Loop = false;
            break;
        }
        co_await engine::WaitFrames(1);
    }
}
