// Curved and scaled text: a flat curve leaves the glyphs as laid out and bends once; a rising
// curve lifts and tilts each glyph by the curve; the scale animation staggers its characters,
// skips spaces, and starts again from nothing when the language changes.
#include "play/PlayFixtures.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/text/Font.h"
#include "engine/text/TextRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localisation/LocalizationController.h"
#include "presentation/TextManipulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
struct TextManipulatorTest : playtest::EngineTest
{
    engine::TextRenderer* text = nullptr;

    TextManipulator& Make(const std::string& content, float width, bool wake = true)
    {
        engine::GameObject& object = scene().CreateObject("Title");
        object.SetActive(false);
        text = &object.AddComponent<engine::TextRenderer>();
        text->style().font = engine::Font::Display();
        text->style().size = 1.0f;
        text->style().align = engine::TextAlign::Center;
        text->SetText(content);
        text->SetBoxSize({width, 2.0f});
        auto& manipulator = object.AddComponent<TextManipulator>();
        if (wake)
            object.SetActive(true);
        return manipulator;
    }
    // The layout as it would be drawn now, without laying it out again.
    std::vector<engine::CharacterInfo> Drawn() { return text->mesh().layout().characters; }
    std::vector<engine::CharacterInfo> Fresh()
    {
        engine::TextMesh copy;
        copy.SetText(text->text());
        copy.SetStyle(text->mesh().style());
        copy.SetBox(text->mesh().box());
        copy.SetRasterScale(text->mesh().rasterScale());
        return copy.layout().characters;
    }
    static void Frames(int n, float dt = 1.0f / 60.0f)
    {
        for (int i = 0; i < n; ++i)
            engine::Runtime::Get().Step(dt);
    }
};
} // namespace

TEST_F(TextManipulatorTest, FlatCurveLeavesGlyphsInPlaceAndBendsOnce)
{
    TextManipulator& m = Make("FLAT", 6.0f);
    Frames(1);
    EXPECT_EQ(m.bendPasses(), 0); // waits for layout and translation to settle
    Frames(2);
    ASSERT_EQ(m.bendPasses(), 1);
    EXPECT_TRUE(m.m_ScaleTextDone);
    const auto drawn = Drawn();
    const auto fresh = Fresh();
    ASSERT_EQ(drawn.size(), fresh.size());
    for (std::size_t j = 0; j < drawn.size(); ++j)
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_NEAR(drawn[j].vertices[k].x, fresh[j].vertices[k].x, 1e-4f);
            EXPECT_NEAR(drawn[j].vertices[k].y, fresh[j].vertices[k].y, 1e-4f);
        }
    Frames(5);
    EXPECT_EQ(m.bendPasses(), 1);
}

TEST_F(TextManipulatorTest, RisingCurveLiftsAndTiltsEachGlyphByTheCurve)
{
    TextManipulator& m = Make("ABC", 4.0f, false);
    m.m_VertexCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 10.0f);
    text->gameObject().SetActive(true);
    Frames(3);
    ASSERT_EQ(m.bendPasses(), 1);
    const auto drawn = Drawn();
    const auto fresh = Fresh();
    const float slope = std::atan2(10.0f, 4.0f); // curve rise over the bounds' width
    for (std::size_t j = 0; j < drawn.size(); ++j)
    {
        if (!fresh[j].isVisible)
            continue;
        const glm::vec2* f = fresh[j].vertices;
        const glm::vec2* d = drawn[j].vertices;
        const float px = (f[0].x + f[2].x) / 2.0f;
        const float t = (px + 2.0f) / 4.0f;
        // The point of the glyph on its baseline under its middle moves up by the curve's value.
        const glm::vec2 pivot{px, fresh[j].baseline};
        const glm::vec2 fromPivot = f[0] - pivot;
        const glm::vec2 expected = pivot + glm::vec2(0.0f, 10.0f * t) +
                                   glm::vec2(fromPivot.x * std::cos(slope) - fromPivot.y * std::sin(slope),
                                             fromPivot.x * std::sin(slope) + fromPivot.y * std::cos(slope));
        EXPECT_NEAR(d[0].x, expected.x, 1e-3f) << j;
        EXPECT_NEAR(d[0].y, expected.y, 1e-3f) << j;
        // The bottom edge leans at the curve's slope.
        EXPECT_NEAR(std::atan2(d[3].y - d[0].y, d[3].x - d[0].x), slope, 1e-3f) << j;
    }
}

TEST_F(TextManipulatorTest, ScaleAnimationStaggersVisibleCharactersAndSkipsSpaces)
{
    TextManipulator& m = Make("A B", 6.0f, false);
    m.m_ScaleText = true;
    m.m_ScaleCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    m.m_ScaleSpeed = 2.0f;
    m.m_InitialDelay = 0.2f;
    m.m_ScaleDelay = 0.1f;
    text->gameObject().SetActive(true);
    Frames(3, 0.01f); // setup done; 0.01 s of the delays gone
    ASSERT_EQ(m.m_CharacterCount, 3);
    EXPECT_EQ(m.m_InvisibleCharCount, 1);

    // Step in hundredths of a second and note when each position first moves.
    float started[3] = {-1, -1, -1};
    for (int frame = 1; frame <= 60; ++frame)
    {
        Frames(1, 0.01f);
        for (int i = 0; i < 3; ++i)
            if (started[i] < 0 && m.m_PosOnScaleCurve[std::size_t(i)] > 0.0f)
                started[i] = 0.01f * float(frame + 1);
    }
    EXPECT_NEAR(started[0], 0.2f, 0.025f);
    EXPECT_NEAR(started[2], 0.3f, 0.025f); // one slot after the first: the space takes none
    EXPECT_LT(started[1], 0.0f);           // the space never animates
    EXPECT_FALSE(m.m_ScaleTextDone);
    Frames(60, 0.01f);
    EXPECT_TRUE(m.m_ScaleTextDone);
    EXPECT_NEAR(m.m_ScaleValue[2], 1.0f, 1e-4f);
    const int passes = m.bendPasses();
    Frames(5);
    EXPECT_EQ(m.bendPasses(), passes);
}

TEST_F(TextManipulatorTest, LanguageChangeRestartsTheScaleAnimationFromTheStart)
{
    engine::GameObject& localisation = scene().CreateObject("Localization");
    localisation.SetActive(false);
    auto& controller = localisation.AddComponent<LocalizationController>();
    auto english = std::make_shared<LocalizationSO>();
    english->items = {{"title", "GO"}};
    auto german = std::make_shared<LocalizationSO>();
    german->items = {{"title", "LOS GEHT'S"}};
    controller.regions = {{"English", english}, {"German", german}};
    engine::PlayerPrefs::SetString("LocalLanguage", "English");
    localisation.SetActive(true);

    TextManipulator& m = Make("GO", 8.0f, false);
    text->gameObject().SetName("loc_title");
    m.m_ScaleText = true;
    m.m_ScaleCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    m.m_ScaleSpeed = 1.0f;
    text->gameObject().SetActive(true);
    Frames(30);
    ASSERT_EQ(m.m_CharacterCount, 2);
    ASSERT_GT(m.m_PosOnScaleCurve[0], 0.3f);

    controller.UpdateCurrentLocalization("German");
    Frames(2); // the restarted setup waits for the new text to settle
    EXPECT_EQ(m.m_CharacterCount, 10);
    for (float p : m.m_PosOnScaleCurve)
        EXPECT_LT(p, 0.05f);
}

TEST_F(TextManipulatorTest, TrailingSpaceDoesNotKeepTheTextBendingForever)
{
    TextManipulator& m = Make("GO ", 6.0f, false);
    m.m_ScaleText = true;
    m.m_ScaleCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    m.m_ScaleSpeed = 4.0f;
    text->gameObject().SetActive(true);
    Frames(40);
    ASSERT_EQ(m.m_CharacterCount, 3);
    EXPECT_TRUE(m.m_ScaleTextDone);
    const int passes = m.bendPasses();
    Frames(5);
    EXPECT_EQ(m.bendPasses(), passes);
}

TEST_F(TextManipulatorTest, InterfaceTextBendsAcrossItsRectangleAndDrawingKeepsTheBend)
{
    engine::Screen::SetSize(1080, 1920);
    engine::GameObject& canvasObject = scene().CreateObject("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    canvasObject.AddComponent<engine::CanvasScaler>().referenceResolution = {540, 960};
    engine::GameObject& popup = canvasObject.CreateChild("Popup");
    engine::RectOf(popup).Stretch();
    popup.transform().localScale = {1.5f, 1.5f, 1.0f}; // a popup grown by its intro
    engine::GameObject& title = popup.CreateChild("Title");
    engine::RectOf(title).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100});
    title.SetActive(false);
    auto& label = title.AddComponent<engine::Text>();
    label.SetText("WELL DONE");
    auto& m = title.AddComponent<TextManipulator>();
    m.m_VertexCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 40.0f);
    title.SetActive(true);
    engine::Canvas::ForceUpdateCanvases();
    Frames(3);
    ASSERT_EQ(m.bendPasses(), 1);
    EXPECT_FLOAT_EQ(m.m_BoundsMinX, -200.0f);
    EXPECT_FLOAT_EQ(m.m_BoundsMaxX, 200.0f);

    // Drawing sets the raster scale from the element's whole scale; the bent mesh must survive it.
    const int generation = label.mesh().generation();
    const glm::vec3 scale = title.transform().lossyScale();
    label.mesh().SetRasterScale(std::max(std::fabs(scale.x), std::fabs(scale.y)));
    label.mesh().SetBox(engine::RectOf(title).rect());
    label.mesh().layout();
    EXPECT_EQ(label.mesh().generation(), generation);
    const auto& chars = label.mesh().layout().characters;
    ASSERT_FALSE(chars.empty());
    const auto& last = chars.back();
    EXPECT_GT(last.vertices[0].y - last.baseline, 10.0f) << "the right end is lifted by the curve";
    engine::Screen::SetSize(540, 960);
}
