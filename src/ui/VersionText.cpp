/*
 * Writes the label into a text when Start runs, so a cohort stored after that leaves the shown
 * text as it was.
 */
#include "ui/VersionText.h"

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"

std::string VersionText::Label() const
{
    using engine::PlayerPrefs;
    // The key's presence decides, not its value: a stored 0 still gives a label, ending in "_L0".
    if (!PlayerPrefs::HasKey("LevelCohorts"))
        return std::string();
    std::string label = "v";
    label += engine::Application::version();
    label += "_S";
    label += std::to_string(m_SecondVariant);
    label += "_L";
    label += std::to_string(PlayerPrefs::GetInt("LevelCohorts", 0));
    return label;
}

void VersionText::Start()
{
    engine::Text* text = m_Text.get();
    if (!text)
        text = gameObject().GetComponent<engine::Text>();
    if (text)
        text->SetText(Label());
}
