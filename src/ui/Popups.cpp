/*
 * Fills whichever popup texts are set before activating the object, and hides objects by
 * deactivating them.
 */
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
        std::string text;
        text.reserve(message.size());
        // A match also steps over the n, so a, backslash, n, b becomes three characters; a lone
        // backslash is copied.
        for (std::size_t i = 0; i < message.size(); ++i)
            if (message.compare(i, 2, "\\n") == 0)
                text += '\n', ++i;
            else
                text += message[i];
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
