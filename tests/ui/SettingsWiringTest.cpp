// The settings screen in the Game scene as the program builds it: the home screen's settings
// button opens it, and a language confirmed there retranslates the home screen.
#include "play/PlayFixtures.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "progress/PuzzlesLoader.h"
#include "scenes/Scenes.h"
#include "ui/LanguageSelector.h"
#include "ui/SettingsMenu.h"

using playtest::EngineTest;

namespace
{
// Each test loads the whole Game scene with English stored and then works it as a player would,
// pressing buttons by object name and stepping frames between presses. The objects come from the
// scene's own builder, so a renamed object or a missing connection fails here.
struct SettingsWiringTest : EngineTest
{
    void SetUp() override
    {
        EngineTest::SetUp();
        engine::PlayerPrefs::SetString("LocalLanguage", "English");
        // Static, so boards left by another test are dropped before the scene loads.
        PuzzlesLoader::boardsData.clear();
        RegisterScenes();
        engine::SceneManager::LoadScene(scenes::kGame);
        Frames(6);
    }
    static void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine::Runtime::Get().Step(1.0f / 60.0f);
    }
    static engine::GameObject* Find(const char* name)
    {
        // The second argument includes inactive objects; the settings screen has to be found while
        // it is still closed.
        return engine::SceneManager::ActiveScene().Find(name, true);
    }
    static void Press(const char* name)
    {
        engine::GameObject* go = Find(name);
        // A failed ASSERT leaves only this helper, and the test goes on after it.
        ASSERT_TRUE(go) << name;
        engine::Button* button = go->GetComponent<engine::Button>();
        ASSERT_TRUE(button) << name;
        button->Click();
    }
};
} // namespace

TEST_F(SettingsWiringTest, TheHomeSettingsButtonOpensTheScreenAndAConfirmedLanguageReachesHome)
{
    engine::GameObject* settings = Find("SettingsScreen");
    ASSERT_TRUE(settings);
    EXPECT_FALSE(settings->activeSelf());
    Press("SettingsButton");
    Frames(2);
    EXPECT_TRUE(settings->activeInHierarchy());
    EXPECT_EQ(settings->GetComponent<SettingsMenu>()->m_LanguageLabel->text(), "English");

    Press("Chosen");
    auto* selector = Find("LanguagePanel")->GetComponent<LanguageSelector>();
    // Index 2 is German in the panel's list; nothing is stored until Confirm is pressed.
    selector->SetLanguage(2);
    Press("Confirm");
    Frames(2);
    EXPECT_EQ(engine::PlayerPrefs::GetString("LocalLanguage"), "German");
    engine::GameObject* play = Find("loc_play_button");
    ASSERT_TRUE(play);
    EXPECT_EQ(play->GetComponent<engine::Text>()->text(), "SPIELEN");
    EXPECT_EQ(settings->GetComponent<SettingsMenu>()->m_LanguageLabel->text(), "Deutsch");
}
