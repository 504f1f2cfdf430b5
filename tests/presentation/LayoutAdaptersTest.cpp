// The layout adapters on phone, tablet and landscape windows: the grid's column count and cell
// size, the safe area with an inset, the width cap, the background crop and the drop-down's
// placeholder entry, and the measuring again after a resize.
#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"
#include "presentation/DropdownDefaultState.h"
#include "presentation/DynamicGridLayout.h"
#include "presentation/LayoutMaxSize.h"
#include "presentation/SafeArea.h"
#include "presentation/UIBackgroundAspectCorrect.h"

using engine::Screen;

// The adapters react to the screen while frames run, so a test sets a size, lets a few frames pass
// and then reads the result. The screen size is shared by the whole process, which is why TearDown
// puts 540 x 960 back for whatever test comes next.
class LayoutAdapterTest : public UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
    }
    void TearDown() override
    {
        UiFixture::TearDown();
        Screen::SetSize(540, 960);
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
};

TEST_F(LayoutAdapterTest, GridColumnsAndCellsFollowTheScreenAndAResize)
{
    // The rectangle is 1000 wide whatever the window, so the cell size changes only through the
    // column count.
    engine::GameObject& go = Element(*canvasObject, "Grid", {0, 0}, {1000, 1200});
    auto& grid = go.AddComponent<engine::GridLayoutGroup>();
    grid.padding.left = grid.padding.right = 20;
    grid.spacing = {10.5f, 10.5f};
    auto& adapter = go.AddComponent<DynamicGridLayout>();
    adapter.m_GridLayout = &grid;

    struct Case
    {
        // `padding` is both side paddings plus the gaps between columns, cut to a whole number.
        // With 5 columns it is 20 + 20 + 10.5 × 4 = 82, and (1000 − 82) / 5 = 183.6 is cut to 183.
        int width, height, columns, padding, cell;
    };
    // 4 columns: 20 + 20 + 31 (10.5 × 3 cut) = 71, (1000 − 71) / 4 = 232; 5 columns: 20 + 20 + 42.
    const Case cases[] = {{1080, 2340, 4, 71, 232},
                          {1536, 2048, 5, 82, 183},
                          {1920, 1080, 5, 82, 183},
                          {1080, 1920, 4, 71, 232}};
    // One grid goes through all the cases, so each is a live resize, and the last one shows the
    // count dropping from 5 back to 4.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::SetSize(c.width, c.height);
        Frames(4); // the resize is seen, then two frames for the layout
        EXPECT_EQ(adapter.m_NumberOfColumns, c.columns);
        EXPECT_EQ(adapter.m_Padding, c.padding);
        EXPECT_FLOAT_EQ(adapter.m_Width, 1000.0f);
        EXPECT_FLOAT_EQ(grid.cellSize.x, float(c.cell));
        // The height comes from the cell width after it was cut, and is not cut itself: 183 gives
        // about 295.8.
        EXPECT_FLOAT_EQ(grid.cellSize.y, float(c.cell) * 1.6164f);
    }
}

TEST(DynamicGridLayoutCells, ANarrowRectangleOrNoColumnsGiveEmptyCellsNotNegativeOnesOrACrash)
{
    // 60 − 71 is negative, so the width stops at 0.
    EXPECT_EQ(DynamicGridLayout::CellWidth(60.0f, 71, 4), 0);
    // Zero columns are treated as one, which gets all that is left: 1000 − 71 = 929.
    EXPECT_EQ(DynamicGridLayout::CellWidth(1000.0f, 71, 0), 929);
    EXPECT_EQ(DynamicGridLayout::CellWidth(1000.9f, 71, 4), 232); // width cut before dividing
}

TEST_F(LayoutAdapterTest, SafeAreaAnchorsFollowAnInjectedInsetAndItsChange)
{
    Screen::SetSize(1080, 2340);
    // Position, then size, measured from the bottom: the area starts at 102 and is 2097 high, so
    // its top is at 2199 of 2340.
    Screen::SetSafeArea({0, 102, 1080, 2340 - 102 - 141}); // home bar below, notch above
    engine::GameObject& go = canvasObject->CreateChild("Safe");
    engine::RectOf(go).Stretch();
    go.AddComponent<SafeArea>();
    Frame();
    const engine::RectTransform& rect = engine::RectOf(go);
    EXPECT_FLOAT_EQ(rect.anchorMin().x, 0.0f);
    EXPECT_FLOAT_EQ(rect.anchorMin().y, 102.0f / 2340.0f);
    EXPECT_FLOAT_EQ(rect.anchorMax().y, (2340.0f - 141.0f) / 2340.0f);

    // Turned to landscape with the notch on the left.
    Screen::SetSize(2340, 1080);
    // The area starts at 141 and is 2199 wide, which reaches the right edge at 2340, so only the
    // left anchor moves in.
    Screen::SetSafeArea({141, 0, 2340 - 141, 1080});
    Frame();
    EXPECT_FLOAT_EQ(rect.anchorMin().x, 141.0f / 2340.0f);
    EXPECT_FLOAT_EQ(rect.anchorMin().y, 0.0f);
    EXPECT_FLOAT_EQ(rect.anchorMax().x, 1.0f);
}

TEST(UIBackgroundAspectCorrectRule, QIsTheWholeHeightOverWidthAndNeverZero)
{
    const engine::Rect uv{0.1f, 0.2f, 1.0f, 0.8f};
    const glm::vec2 image{1080, 2340};
    struct Case
    {
        int width, height;
        float q;
    };
    // q is height / width without its fraction, but at least 1: 2400 / 1080 = 2.22 gives 2, 1920 /
    // 1080 = 1.78 gives 1, and 1080 / 1920 = 0.56 would give 0 and is raised to 1.
    const Case cases[] = {{1080, 2400, 2}, {1080, 1920, 1}, {1536, 2048, 1}, {1920, 1080, 1}};
    for (const Case& c : cases)
    {
        const engine::Rect r = UIBackgroundAspectCorrect::Corrected(uv, image, c.width, c.height);
        // Only the width is recomputed, from the image's own proportions and the uv height: 2340 /
        // 1080 × 0.8 is about 1.733, halved when q is 2.
        EXPECT_FLOAT_EQ(r.width, (2340.0f / 1080.0f) * 0.8f / c.q) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(r.x, 0.1f);
        EXPECT_FLOAT_EQ(r.y, 0.2f);
        EXPECT_FLOAT_EQ(r.height, 0.8f);
    }
}

TEST_F(LayoutAdapterTest, BackgroundIsCroppedAFrameAfterItIsEnabled)
{
    Screen::SetSize(1080, 2400);
    engine::GameObject& go = canvasObject->CreateChild("Background");
    engine::RectOf(go).Stretch();
    auto& image = go.AddComponent<engine::RawImage>();
    auto& adapter = go.AddComponent<UIBackgroundAspectCorrect>();
    adapter.m_RawImage = &image;
    adapter.m_ImageSize = {1000, 2000};
    EXPECT_FLOAT_EQ(image.uvRect.width, 1.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(image.uvRect.width, 1.0f); // 2 / 2
    Screen::SetSize(1080, 1920);
    Frames(3);
    // The image is twice as high as wide, so 2 / 1 = 2. The earlier correction doesn't add up with
    // this one.
    EXPECT_FLOAT_EQ(image.uvRect.width, 2.0f); // q = 1
}

TEST_F(LayoutAdapterTest, LayoutMaxSizeCapsOnlyAnElementWiderThanTheCap)
{
    engine::GameObject& row = Element(*canvasObject, "Row", {0, 0}, {900, 100});
    auto& layout = row.AddComponent<engine::HorizontalLayoutGroup>();
    // Without this the 900 wide row would stretch its only label, and the label's width would say
    // nothing about the cap.
    layout.childForceExpandWidth = false;
    layout.childControlWidth = true;
    struct Case
    {
        const char* text;
        bool capped;
    };
    for (const Case c : {Case{"OK", false}, Case{"A MUCH LONGER LINE THAN THE CAP ALLOWS", true}})
    {
        SCOPED_TRACE(c.text);
        engine::GameObject& label = row.CreateChild(c.text);
        engine::RectOf(label);
        auto& text = label.AddComponent<engine::Text>();
        text.SetText(c.text);
        text.SetFontSize(40);
        // Kept on one line, so that the preferred width is that of the whole text.
        text.style().wrap = false;
        auto& element = label.AddComponent<engine::LayoutElement>();
        // A stale value on purpose: the short label must end up at its measured width, not at 10.
        element.preferredWidth = 10; // what the element said before it was measured
        auto& cap = label.AddComponent<LayoutMaxSize>();
        cap.m_LayoutElement = &element;
        cap.m_FixedWidth = 300;
        Frames(3);
        // The element's enabled state is the switch. Enabled, it imposes the cap of 300 on the
        // row; disabled, it leaves the text's own preferred width in force.
        EXPECT_EQ(element.enabled(), c.capped);
        if (c.capped)
        {
            EXPECT_GT(cap.m_CurrentPreferredWidth, 300.0f);
            EXPECT_FLOAT_EQ(engine::RectOf(label).rect().width, 300.0f);
        }
        else
        {
            EXPECT_LT(cap.m_CurrentPreferredWidth, 300.0f);
            EXPECT_FLOAT_EQ(engine::RectOf(label).rect().width, cap.m_CurrentPreferredWidth);
        }
        // Takes the label out of the row, so that the next one is laid out alone.
        label.SetActive(false);
    }
}

TEST_F(LayoutAdapterTest, ADropdownListDisablesItsPlaceholderEntryEachTimeItOpens)
{
    // The list's content: the template item first, then the entries; the component rides on the
    // list and is enabled with it.
    engine::GameObject& list = Element(*canvasObject, "List", {0, 0}, {400, 600});
    // Inactive from the start, so the component is first enabled by the opening inside the loop.
    list.SetActive(false);
    engine::GameObject& content = list.CreateChild("Content");
    auto& state = list.AddComponent<DropdownDefaultState>();
    state.m_Content = &content;
    engine::GameObject& item = content.CreateChild("Item");
    item.AddComponent<engine::Toggle>();
    for (int open = 0; open < 2; ++open)
    {
        SCOPED_TRACE(open);
        list.SetActive(true);
        Frames(2);
        EXPECT_TRUE(state.m_Loop); // still waiting: only the template is there
        // The entries appear while the list is already open, which is what the component waits
        // for. The first one after the template is the placeholder.
        engine::GameObject& placeholder = content.CreateChild("Item 0");
        engine::GameObject& check = placeholder.CreateChild("Checkmark");
        auto& toggle = placeholder.AddComponent<engine::Toggle>();
        engine::GameObject& other = content.CreateChild("Item 1");
        auto& otherToggle = other.AddComponent<engine::Toggle>();
        Frames(2);
        EXPECT_FALSE(state.m_Loop);
        // The placeholder can't be chosen and loses its check mark, while the entry after it stays
        // usable.
        EXPECT_FALSE(toggle.interactable());
        EXPECT_FALSE(check.activeSelf());
        EXPECT_TRUE(otherToggle.interactable());
        list.SetActive(false);
        engine::Destroy(placeholder);
        engine::Destroy(other);
        // Lets a frame pass between closing and reopening. The second round has to begin with the
        // template alone, or the wait checked at its start would already be over.
        Frame();
    }
}
