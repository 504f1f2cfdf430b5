// The small widgets: the hold button on real time (a paused game too) and a second press, the
// no-connection blocker's first show, the version label, and the debug panel's number.
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"
#include "ui/DebugPanel.h"
#include "ui/DelayButton.h"
#include "ui/NoInternetBlocker.h"
#include "ui/VersionText.h"

using engine::PlayerPrefs;

// Tests here build a widget under the fixture's canvas, call its handlers directly, step the
// runtime in frames of 0.1 s and read back counters, colours and positions. The time scale and the
// stored preferences are global, so they are put back after each test. The debug panel's parsing
// needs neither canvas nor frames and runs without this fixture.
class SmallWidgetsTest : public UiFixture
{
protected:
    void TearDown() override
    {
        // The time scale is static: left at 0 it would stay stopped for later tests in the same
        // process.
        engine::Time::timeScale = 1.0f;
        PlayerPrefs::DeleteAll();
        UiFixture::TearDown();
    }
    // Frames of 0.1 s.
    void Seconds(float s)
    {
        // Adding 0.5 before the cast rounds to the nearest count, so a product just under a whole
        // number does not lose a frame: 1.9 gives 19 steps, 0.6 gives 6.
        for (int i = 0; i < static_cast<int>(s * 10.0f + 0.5f); ++i)
            engine::Runtime::Get().Step(0.1f);
    }
};

TEST_F(SmallWidgetsTest, AHoldFiresOnceAfterTwoRealSecondsEvenWithTheGameClockStopped)
{
    engine::Time::timeScale = 0.0f;
    DelayButton& button = canvasObject->CreateChild("Hold").AddComponent<DelayButton>();
    int fired = 0;
    button.Event.AddListener([&] { ++fired; });

    button.OnPointDown();
    Seconds(1.9f);
    EXPECT_EQ(fired, 0);
    button.OnPointUp();
    Seconds(1.0f);
    EXPECT_EQ(fired, 0); // released before the end

    button.OnPointDown();
    Seconds(2.0f);
    EXPECT_EQ(fired, 1);
    // The button is still held here, so a timer that started over after firing would raise the
    // count to 2.
    Seconds(3.0f);
    button.OnPointUp();
    EXPECT_EQ(fired, 1);
}

TEST_F(SmallWidgetsTest, ASecondPressStopsTheFirstWaitSoNothingFiresAfterRelease)
{
    DelayButton& button = canvasObject->CreateChild("Hold").AddComponent<DelayButton>();
    int fired = 0;
    button.Event.AddListener([&] { ++fired; });
    button.OnPointDown();
    Seconds(1.0f);
    button.OnPointDown(); // a second finger, or a press the first release never reached
    // The first wait would end 2.0 s after the first press, the second at 3.0 s. This step reaches
    // 2.5 s, past the one and short of the other.
    Seconds(1.5f);
    EXPECT_EQ(fired, 0); // the first wait would have ended here
    button.OnPointUp();
    EXPECT_FALSE(button.pending());
    Seconds(3.0f);
    EXPECT_EQ(fired, 0);
}

TEST_F(SmallWidgetsTest, TheBlockersFirstShowSlidesThePopupInFromItsRestPosition)
{
    engine::GameObject& blocker = canvasObject->CreateChild("NoInternet");
    engine::RectOf(blocker).Stretch();
    // Switched off before the component is added, so the first activation comes in the loop below,
    // when popup, image and wait object are already assigned.
    blocker.SetActive(false);
    engine::Image& dim = blocker.AddComponent<engine::Image>();
    engine::GameObject& popup = Element(blocker, "Popup", {0, -1400}, {800, 640});
    engine::GameObject& wait = Element(blocker, "Wait", {0, 0}, {100, 100});
    auto& component = blocker.AddComponent<NoInternetBlocker>();
    component.SetPopup(popup);
    component.blockerImage = &dim;
    component.wait = &wait;
    EXPECT_FLOAT_EQ(component.popupStartPos.y, -1400.0f);

    // The second pass starts with the popup left at 0 by the first, so it passes only if showing
    // again puts it back to -1400.
    for (int show = 0; show < 2; ++show)
    {
        SCOPED_TRACE(show);
        blocker.SetActive(true);
        EXPECT_FLOAT_EQ(popup.transform().localPosition.y, -1400.0f);
        EXPECT_FALSE(wait.activeSelf());
        EXPECT_FLOAT_EQ(dim.color.a, 0.0f);
        Seconds(1.5f);
        EXPECT_NEAR(dim.color.a, 0.35f, 1e-4);
        Seconds(0.6f);
        EXPECT_NEAR(popup.transform().localPosition.y, 0.0f, 1e-3);
        blocker.SetActive(false);
    }
}

TEST_F(SmallWidgetsTest, TheVersionLabelWaitsForTheLevelCohort)
{
    engine::GameObject& go = canvasObject->CreateChild("Version");
    engine::RectOf(go);
    engine::Text& text = go.AddComponent<engine::Text>();
    text.SetText("placeholder");
    VersionText& version = go.AddComponent<VersionText>();
    version.m_SecondVariant = 2;
    EXPECT_EQ(version.Label(), "");
    Frame();
    EXPECT_EQ(text.text(), "");

    PlayerPrefs::SetInt("LevelCohorts", 3);
    EXPECT_EQ(version.Label(), std::string("v").append(engine::Application::version()).append("_S2_L3"));
}

TEST(DebugPanelNumber, EditEndTakesWholeNumbersOnlyAndNeverThrows)
{
    struct Case
    {
        const char* text;
        bool taken;
        int yPos;
    };
    // A rejected row expects 5, the value set before the call. 2147483647 is the largest 32-bit
    // int, and one more is refused instead of wrapping. "12x" and " 7" fail although a lenient
    // parser would take the digits.
    const Case cases[] = {{"42", true, 42},
                          {"-17", true, -17},
                          {"2147483647", true, 2147483647},
                          {"2147483648", false, 5},
                          {"99999999999999", false, 5},
                          {"", false, 5},
                          {"12x", false, 5},
                          {"abc", false, 5},
                          {" 7", false, 5},
                          {"1.5", false, 5}};
    for (const Case& c : cases)
    {
        DebugPanel panel;
        panel.yPos = 5;
        bool taken = false;
        EXPECT_NO_THROW(taken = panel.EditEnd(c.text)) << c.text;
        EXPECT_EQ(taken, c.taken) << c.text;
        EXPECT_EQ(panel.yPos, c.yPos) << c.text;
    }
}
