// The settings screen and the language panel as the builder puts them together: showing the
// screen mirrors the stored switches and changes nothing stored, a flipped switch stores its bit
// and animates, the language label is there from the first opening, and the language choice is
// stored only on confirm.
#include <gtest/gtest.h>

#include "audio/AudioController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"
#include "scenes/SceneAudio.h"
#include "scenes/SceneLocalization.h"
#include "scenes/SettingsPanel.h"
#include "ui/LanguageSelector.h"
#include "ui/SettingsMenu.h"

using engine::PlayerPrefs;

class SettingsMenuTest : public UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        PlayerPrefs::DeleteAll();
    }
    void TearDown() override
    {
        engine::Time::timeScale = 1.0f;
        UiFixture::TearDown();
        PlayerPrefs::DeleteAll();
    }
    // The scene as the menu builds it, with the stored values already in place.
    void Build()
    {
        engine::GameObject& controllers = engine::SceneManager::ActiveScene().CreateObject("Controllers");
        audio = &SceneAudio::AddAudioController(controllers);
        std::vector<LocalizationField> fields;
        panels = BuildSettingsPanels(*canvasObject, audio, fields);
        localization =
            &SceneLocalization::AddLocalization(engine::SceneManager::ActiveScene(), std::move(fields));
        Frame();
        PlayerPrefs::Save();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    engine::Text& Heading() const
    {
        return *panels.settings->FindChild("SafeArea/Panel/Header/loc_settings_heading")
                    ->GetComponent<engine::Text>();
    }
    std::string Chosen() const
    {
        std::string on;
        for (const auto& entry : panels.selector->m_LanguageToggles)
            if (entry.m_Toggle->isOn())
                on += (on.empty() ? "" : ",") + entry.m_LanguageName;
        return on;
    }

    AudioController* audio = nullptr;
    LocalizationController* localization = nullptr;
    SettingsPanels panels;
};

TEST_F(SettingsMenuTest, ShowingTheScreenMirrorsTheStoredSwitchesAndStoresNothing)
{
    struct Case
    {
        int stored; // -1: absent
        bool music, effects;
    };
    for (const Case c : {Case{-1, true, true}, Case{0, true, true}, Case{1, false, true},
                         Case{2, true, false}, Case{3, false, false}})
    {
        SCOPED_TRACE(c.stored);
        TearDown();
        SetUp();
        if (c.stored >= 0)
            PlayerPrefs::SetInt("soundlevel", c.stored);
        PlayerPrefs::SetString("LocalLanguage", "German");
        Build();
        const int masterBefore = audio->currentMasterLevel;

        panels.settings->SetActive(true);
        Frames(3);
        SettingsMenu& menu = *panels.menu;
        EXPECT_EQ(menu.m_MusicToggle->isOn(), c.music);
        EXPECT_EQ(menu.m_SoundToggle->isOn(), c.effects);
        EXPECT_EQ(menu.m_MusicToggleAnimator->currentState(), c.music ? "Toggle On" : "Toggle Off");
        EXPECT_EQ(menu.m_SoundToggleAnimator->currentState(), c.effects ? "Toggle On" : "Toggle Off");
        EXPECT_EQ(menu.m_BGMLevel, c.music ? 0 : 1);
        EXPECT_EQ(menu.m_SFXLevel, c.effects ? 0 : 2);
        // The label is there at the first opening.
        EXPECT_EQ(menu.m_Language, "German");
        EXPECT_EQ(menu.m_LanguageLabel->text(), "Deutsch");

        EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
        EXPECT_EQ(PlayerPrefs::HasKey("soundlevel"), c.stored >= 0);
        EXPECT_EQ(audio->currentMasterLevel, masterBefore);
    }
}

TEST_F(SettingsMenuTest, AFlippedSwitchStoresItsBitAndSlidesToItsNewRest)
{
    Build();
    panels.settings->SetActive(true);
    Frame();
    SettingsMenu& menu = *panels.menu;
    menu.m_MusicToggle->SetIsOn(false);
    EXPECT_EQ(PlayerPrefs::GetInt("soundlevel"), 1);
    EXPECT_EQ(menu.m_MusicToggleAnimator->currentState(), "Toggle Turning Off");
    // The slide plays on real time: the menu may be open over a paused game.
    engine::Time::timeScale = 0.0f;
    Frames(20);
    engine::Time::timeScale = 1.0f;
    EXPECT_EQ(menu.m_MusicToggleAnimator->currentState(), "Toggle Off");

    menu.m_SoundToggle->SetIsOn(false);
    EXPECT_EQ(PlayerPrefs::GetInt("soundlevel"), 3);
    menu.m_MusicToggle->SetIsOn(true);
    EXPECT_EQ(PlayerPrefs::GetInt("soundlevel"), 2);
    EXPECT_EQ(menu.m_MusicToggleAnimator->currentState(), "Toggle Turning On");

    // Shown again, the switches come back to the stored bits, at rest.
    panels.settings->SetActive(false);
    panels.settings->SetActive(true);
    EXPECT_TRUE(menu.m_MusicToggle->isOn());
    EXPECT_FALSE(menu.m_SoundToggle->isOn());
    EXPECT_EQ(menu.m_MusicToggleAnimator->currentState(), "Toggle On");
}

TEST_F(SettingsMenuTest, TheLanguagePanelMarksTheStoredLanguageOrTheFirstOne)
{
    struct Case
    {
        const char* stored; // nullptr: absent
        const char* chosen;
    };
    Build();
    for (const Case c : {Case{"French", "French"}, Case{nullptr, "English"},
                         Case{"Chinese_Simplified", "Chinese_Simplified"}, Case{"Klingon", "English"}})
    {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        if (c.stored)
            PlayerPrefs::SetString("LocalLanguage", c.stored);
        else
            PlayerPrefs::DeleteKey("LocalLanguage");
        panels.language->SetActive(true);
        EXPECT_EQ(Chosen(), c.chosen);
        EXPECT_EQ(panels.selector->m_SelectedLanguage, c.chosen);
        panels.language->SetActive(false);
    }
    // A stored language no toggle offers: confirming stores the first toggle's.
    panels.language->SetActive(true);
    panels.confirm->Click();
    EXPECT_EQ(PlayerPrefs::GetString("LocalLanguage"), "English");
}

TEST_F(SettingsMenuTest, AChoiceIsStoredOnConfirmAndDroppedOnCancel)
{
    PlayerPrefs::SetString("LocalLanguage", "English");
    Build();
    panels.settings->SetActive(true);
    panels.openLanguage->Click();
    EXPECT_FALSE(panels.settings->activeSelf());

    // German chosen, then the panel left without confirming.
    auto& toggles = panels.selector->m_LanguageToggles;
    toggles[2].m_Toggle->SetIsOn(true);
    ASSERT_EQ(toggles[2].m_LanguageName, "German");
    EXPECT_EQ(panels.selector->m_SelectedLanguage, "German");
    EXPECT_EQ(Chosen(), "German"); // the group switched English off
    EXPECT_EQ(PlayerPrefs::GetString("LocalLanguage"), "English");
    panels.cancel->Click();
    EXPECT_EQ(PlayerPrefs::GetString("LocalLanguage"), "English");
    EXPECT_EQ(Heading().text(), "SETTINGS");
    EXPECT_TRUE(panels.settings->activeSelf());
    panels.openLanguage->Click();
    EXPECT_EQ(Chosen(), "English");

    // Confirmed: stored, saved, every text reloaded and the label follows.
    toggles[2].m_Toggle->SetIsOn(true);
    panels.confirm->Click();
    EXPECT_EQ(PlayerPrefs::GetString("LocalLanguage"), "German");
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    EXPECT_EQ(Heading().text(), "EINSTELLUNGEN");
    EXPECT_FALSE(panels.language->activeSelf());
    EXPECT_TRUE(panels.settings->activeSelf());
    EXPECT_EQ(panels.menu->m_LanguageLabel->text(), "Deutsch");
}
