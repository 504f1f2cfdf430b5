/*
 * Opens the shop on the tab that matches its stored origin, then keeps the two tab headers and the
 * scroller in step. Show stores the origin and activates the object, and OnEnable marks the board
 * as covered, refreshes the counters and picks the tab. Later switches meet in SelectTabUpdate,
 * whether they come from a toggle or from the scroller, and m_LastSelected tells it whether
 * anything changes.
 */
#include "ui/ShopMenu.h"

#include "audio/AudioController.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "play/TouchController.h"
#include "ui/ScrollviewController.h"

namespace
{
void PlayState(engine::Animator* tab, const char* state)
{
    if (tab)
        tab->Play(state);
}

// Sets the toggle without raising its change event, so choosing the opening tab in code does not
// count as a tap.
void SetToggle(engine::Toggle* toggle, bool on)
{
    if (toggle)
        toggle->SetIsOnWithoutNotify(on);
}
} // namespace

void ShopMenu::Show(const std::string& from)
{
    // Must be stored before activation, because OnEnable chooses the tab from it.
    s_Origin = from;
    // Already shown: opened afresh, so the tab and the page follow the new origin.
    if (gameObject().activeSelf())
        gameObject().SetActive(false);
    gameObject().SetActive(true);
}

void ShopMenu::OnEnable()
{
    TouchController::m_BoardCovered = true;
    UpdateInventoryValues();
    OpenOnCorrectTab();
}

void ShopMenu::OnDisable()
{
    TouchController::m_BoardCovered = false;
}

void ShopMenu::UpdateInventoryValues()
{
    for (ShopInventory& entry : m_ShopInventory)
    {
        if (!engine::PlayerPrefs::HasKey(entry.m_PrefsKey))
            continue;
        entry.m_Value = engine::PlayerPrefs::GetInt(entry.m_PrefsKey);
        if (entry.m_ValueLabel)
            entry.m_ValueLabel->SetText(std::to_string(entry.m_Value));
    }
}

void ShopMenu::OpenOnCorrectTab()
{
    // Both headers are first put in the off state, since the animators and toggles may still hold
    // the tab of the last visit.
    SetToggle(m_BoostToggle, false);
    SetToggle(m_CurrencyToggle, false);
    PlayState(m_BoostTab, kTabOff);
    PlayState(m_CurrencyTab, kTabOff);
    if (s_Origin == m_FromCurrency)
    {
        SetToggle(m_CurrencyToggle, true);
        PlayState(m_CurrencyTab, kTabOn);
        m_LastSelected = LastSelected::Coins;
    }
    else
    {
        SetToggle(m_BoostToggle, true);
        PlayState(m_BoostTab, kTabOn);
        m_LastSelected = LastSelected::Boosts;
    }
}

void ShopMenu::SelectTab(int tab)
{
    SelectTabUpdate(tab, true);
    if (m_AudioController && !m_ConfirmSFX.empty())
        m_AudioController->PlaySFXByName(m_ConfirmSFX);
}

void ShopMenu::SelectTabScrollview(int tab)
{
    SelectTabUpdate(tab, false);
}

void ShopMenu::SelectTabUpdate(int tab, bool scroll)
{
    // A tap selects the tab before the scroller arrives, so when the scroller reports that page
    // this test ends the call and the header animation is not started twice.
    if (tab == static_cast<int>(m_LastSelected))
        return;
    if (tab == static_cast<int>(LastSelected::Coins))
    {
        PlayState(m_CurrencyTab, kTabTurningOn);
        PlayState(m_BoostTab, kTabTurningOff);
        if (scroll && m_ScrollviewController)
            m_ScrollviewController->ScrollRight(1, false);
        m_LastSelected = LastSelected::Coins;
    }
    else if (tab == static_cast<int>(LastSelected::Boosts))
    {
        PlayState(m_BoostTab, kTabTurningOn);
        PlayState(m_CurrencyTab, kTabTurningOff);
        if (scroll && m_ScrollviewController)
            m_ScrollviewController->ScrollLeft(1, false);
        m_LastSelected = LastSelected::Boosts;
    }
}

std::shared_ptr<engine::AnimatorController> ShopMenu::MakeTabController()
{
    using engine::AnimationClip;
    using engine::AnimProperty;
    // Selected: full size with its plate lit ("On", a child of the header); not selected:
    // slightly smaller with the plain plate showing through.
    constexpr float kOffScale = 0.92f;
    constexpr float kTurn = 0.2f;
    // The empty path keys the animated header itself. A steady state has equal start and end
    // values, so its 0.01 second clip just holds a pose; turning on runs from 0.92 to 1 in scale
    // and from 0 to 1 in opacity over 0.2 seconds.
    auto clip = [](const char* name, float length, float scaleFrom, float scaleTo, float litFrom, float litTo)
    {
        auto c = std::make_shared<AnimationClip>(name, length);
        c->Key("", AnimProperty::Scale, {{0.0f, scaleFrom}, {length, scaleTo}});
        c->Key("On", AnimProperty::Opacity, {{0.0f, litFrom}, {length, litTo}});
        return c;
    };
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState(kTabOff, clip(kTabOff, 0.01f, kOffScale, kOffScale, 0.0f, 0.0f))
        .AddState(kTabOn, clip(kTabOn, 0.01f, 1.0f, 1.0f, 1.0f, 1.0f))
        .AddState(kTabTurningOn, clip(kTabTurningOn, kTurn, kOffScale, 1.0f, 0.0f, 1.0f))
        .AddState(kTabTurningOff, clip(kTabTurningOff, kTurn, 1.0f, kOffScale, 1.0f, 0.0f))
        .AddExitTransition(kTabTurningOn, kTabOn)
        .AddExitTransition(kTabTurningOff, kTabOff);
    return controller;
}
