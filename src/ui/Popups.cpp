#include "ui/Popups.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

void ErrorPopup::ShowError(const std::string& message, const std::string& title)
{
    if (m_TitleText)
        m_TitleText->SetText(title);
    if (m_BodyText)
    {
        // The tables write a line break as "\n".
        std::string text = message;
        for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
            text.replace(at, 2, "\n");
        m_BodyText->SetText(text);
    }
    gameObject().SetActive(true);
}

void ErrorPopup::Close()
{
    gameObject().SetActive(false);
}

void DisableMe::AutoDisable()
{
    gameObject().SetActive(false);
}
