#pragma once
// Small interface pieces shared by the screens: the error popup and a component that hides its
// own object when told to (the end of an animation).

#include "engine/core/Component.h"

#include <string>

namespace engine
{
class Text;
}

class ErrorPopup : public engine::Behaviour
{
public:
    engine::Text* m_TitleText = nullptr;
    engine::Text* m_BodyText = nullptr;

    // Shows the popup with this title and message; a second call replaces both.
    void ShowError(const std::string& message, const std::string& title);
    // The popup's own close control.
    void Close();
};

class DisableMe : public engine::Behaviour
{
public:
    void AutoDisable();
};
