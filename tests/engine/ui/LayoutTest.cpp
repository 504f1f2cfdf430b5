/*
 * Checks the layout groups by comparing the children's screen rectangles with sums worked out by
 * hand. Each test builds a parent with a group, gives the children sizes, calls Refresh to run the
 * layout and measures the result through ChildRect. Settings are then changed and Refresh is
 * called again before the next measurement. The expected numbers take the screen as 1920 high with
 * one pixel per canvas unit, y growing upwards.
 */
#include <cmath>

#include "UiFixture.h"
#include "engine/ui/Layout.h"

using namespace engine;

using LayoutTest = UiFixture;

namespace
{
// The index counts all children, including inactive ones and those that ignore the layout, so it
// is not always the cell number.
Rect ChildRect(GameObject& parent, std::size_t i)
{
    return RectOf(*parent.children()[i]).WorldRect();
}
} // namespace

TEST_F(LayoutTest, GridPlacesCellsFromTheWidthPaddingAndSpacing)
{
    // A 1000-unit wide grid with paddings 20 and 20 and spacing 10.5: room for 4 cells of
    // (1000 - 71) / 4 = 232 whole units, each 232 x 1.6164 tall.
    GameObject& gridObject = canvasObject->CreateChild("Grid");
    RectTransform& gridRect = RectOf(gridObject);
    // Anchor and pivot are both the top-left corner, so when the fitter replaces the height of 0
    // the grid grows downwards and its top edge stays put.
    gridRect.Place({0, 1}, {0, 1}, {40, -100}, {1000, 0});
    auto& grid = gridObject.AddComponent<GridLayoutGroup>();
    grid.padding = {20, 20, 15, 5};
    grid.spacing = {10.5f, 12.0f};
    const int columns = 4;
    // 20 + 20 + floor(31.5) = 71, which leaves 929; a quarter of that is 232.25, floored to 232.
    // Rounding down keeps a row within the width: 4 x 232 + 31.5 = 959.5 of the 960 between the
    // paddings, so the fourth column still fits.
    const float padding = grid.padding.left + grid.padding.right + std::floor(grid.spacing.x * (columns - 1));
    const float cellWidth = std::floor(std::floor(1000 - padding) / columns);
    ASSERT_EQ(cellWidth, 232.0f);
    grid.cellSize = {cellWidth, cellWidth * 1.6164f};
    auto& fitter = gridObject.AddComponent<ContentSizeFitter>();
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 10; ++i)
        gridObject.CreateChild("Cell " + std::to_string(i)).AddComponent<RectTransform>();
    Refresh();

    EXPECT_EQ(grid.CellCounts(10), glm::ivec2(4, 3));
    const float top = 1920 - 100; // top edge of the grid on screen
    for (std::size_t i = 0; i < 10; ++i)
    {
        const Rect r = ChildRect(gridObject, i);
        // Cells fill row by row: cell 9 is in column 1, row 2, and starts at x = 60 + 242.5 =
        // 302.5. Ten cells in four columns need three rows, the last with two cells.
        const float col = static_cast<float>(i % 4), row = static_cast<float>(i / 4);
        EXPECT_NEAR(r.x, 40 + 20 + col * (232 + 10.5f), 0.01f) << "cell " << i;
        EXPECT_NEAR(r.yMax(), top - 15 - row * (grid.cellSize.y + 12), 0.01f) << "cell " << i;
        EXPECT_NEAR(r.width, 232, 0.01f);
        EXPECT_NEAR(r.height, grid.cellSize.y, 0.01f);
    }
    // The fitter makes the grid exactly as tall as its three rows.
    EXPECT_NEAR(gridRect.size().y, 15 + 5 + 3 * grid.cellSize.y + 2 * 12, 0.01f);

    // Centred alignment splits the spare half unit; a fixed column count overrides the width.
    grid.childAlignment = TextAnchor::UpperCenter;
    Refresh();
    EXPECT_NEAR(ChildRect(gridObject, 0).x, 40 + 20 + (960 - 959.5f) * 0.5f, 0.01f);
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // Five columns need 5 x 232 + 4 x 10.5 = 1202 units, more than the 960 available. The fixed
    // count is kept all the same and the row overflows.
    grid.constraintCount = 5;
    Refresh();
    EXPECT_EQ(grid.CellCounts(10), glm::ivec2(5, 2));
    EXPECT_NEAR(gridRect.size().y, 15 + 5 + 2 * grid.cellSize.y + 12, 0.01f);

    // Inactive children and ignoreLayout children take no cell.
    gridObject.children()[0]->SetActive(false);
    gridObject.children()[1]->AddComponent<LayoutElement>().ignoreLayout = true;
    Refresh();
    EXPECT_NEAR(ChildRect(gridObject, 2).x, ChildRect(gridObject, 3).x - (232 + 10.5f), 0.01f);
    // Child 2 now has the first cell. Centring the overflowing row gives a negative share, (960 -
    // 1202) / 2 = -121, so it starts at 60 - 121 = -61, left of the screen.
    EXPECT_NEAR(ChildRect(gridObject, 2).x, 40 + 20 + (960 - (5 * 232 + 4 * 10.5f)) * 0.5f, 0.01f);
}

TEST_F(LayoutTest, HorizontalGroupSharesSpaceByPreferredAndFlexibleSizes)
{
    GameObject& rowObject = canvasObject->CreateChild("Row");
    RectOf(rowObject).Place({0, 0}, {0, 0}, {0, 0}, {1000, 100});
    auto& row = rowObject.AddComponent<HorizontalLayoutGroup>();
    row.padding = {10, 10, 5, 5};
    row.spacing = 20;
    row.childForceExpandWidth = false;
    row.childForceExpandHeight = true;
    // Adds a child with the given sizes; a flexible width of -1 means none is set, so that child
    // takes no part of the spare width.
    auto add = [&](const char* name, float preferred, float flexible) -> LayoutElement&
    {
        GameObject& go = rowObject.CreateChild(name);
        RectOf(go);
        auto& e = go.AddComponent<LayoutElement>();
        e.preferredWidth = preferred;
        e.flexibleWidth = flexible;
        return e;
    };
    add("A", 100, -1);
    add("B", 200, 1);
    LayoutElement& c = add("C", 100, 3);
    Refresh();
    // Spare: 1000 - 20 - 40 - 400 = 540, shared 1:3 between B and C.
    EXPECT_NEAR(ChildRect(rowObject, 0).x, 10, 0.01f);
    EXPECT_NEAR(ChildRect(rowObject, 0).width, 100, 0.01f);
    EXPECT_NEAR(ChildRect(rowObject, 1).x, 130, 0.01f);
    // B's quarter of the 540 is 135 and C's three quarters are 405. B starts at 10 + 100 + 20 =
    // 130, and C ends at 990, exactly at the right padding.
    EXPECT_NEAR(ChildRect(rowObject, 1).width, 200 + 135, 0.01f);
    EXPECT_NEAR(ChildRect(rowObject, 2).width, 100 + 405, 0.01f);
    EXPECT_NEAR(ChildRect(rowObject, 2).xMax(), 990, 0.01f);
    EXPECT_NEAR(ChildRect(rowObject, 2).height, 90, 0.01f);
    EXPECT_NEAR(row.preferredSize(0), 20 + 40 + 400, 0.01f);

    // Without flexible space left the row sits by its alignment.
    c.flexibleWidth = -1;
    rowObject.children()[1]->GetComponent<LayoutElement>()->flexibleWidth = -1;
    row.childAlignment = TextAnchor::MiddleRight;
    Refresh();
    EXPECT_NEAR(ChildRect(rowObject, 2).xMax(), 990, 0.01f);
    // The three widths and two gaps take 440 of the 980 units, so the right-aligned row starts at
    // 550.
    EXPECT_NEAR(ChildRect(rowObject, 0).x, 990 - 440, 0.01f);

    // A disabled layout element no longer speaks for its object.
    c.SetEnabled(false);
    Refresh();
    // The object is still a child of the row, but with nothing left to state a preferred width it
    // gets 0.
    EXPECT_NEAR(ChildRect(rowObject, 2).width, 0, 0.01f);
}

TEST_F(LayoutTest, VerticalGroupWithFitterStacksTopDown)
{
    GameObject& listObject = canvasObject->CreateChild("List");
    RectOf(listObject).Place({0.5f, 1}, {0.5f, 1}, {0, 0}, {300, 0});
    auto& list = listObject.AddComponent<VerticalLayoutGroup>();
    list.spacing = 10;
    list.childForceExpandHeight = false;
    listObject.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i)
    {
        GameObject& item = listObject.CreateChild("Item");
        RectOf(item);
        item.AddComponent<LayoutElement>().preferredHeight = 50.0f + 10.0f * i;
    }
    Refresh();
    // Items of 50, 60 and 70 plus two gaps of 10 make 200. The list is pinned by its top edge, so
    // the second item starts 60 below the screen top and the third ends at 200.
    EXPECT_NEAR(RectOf(listObject).size().y, 50 + 60 + 70 + 20, 0.01f);
    EXPECT_NEAR(ChildRect(listObject, 0).yMax(), 1920, 0.01f);
    EXPECT_NEAR(ChildRect(listObject, 1).yMax(), 1920 - 60, 0.01f);
    EXPECT_NEAR(ChildRect(listObject, 2).y, 1920 - 200, 0.01f);
    // The items state no width; with the group's width settings at their defaults they are
    // stretched to the full 300.
    EXPECT_NEAR(ChildRect(listObject, 2).width, 300, 0.01f);
}
