/*
 * Checks a drop-down's value, caption and pop-up list against a control built by hand.
 * MakeDropdown assembles the object tree, hands the component its template and labels, adds four
 * options and runs a frame. The tests then drive it through SetValue, Show or simulated clicks,
 * and read back the reported values, the entry objects and their screen rectangles. A Frame or
 * Refresh has to pass before a click is aimed or a rectangle is measured.
 */
#include <vector>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

using namespace engine;

class DropdownTest : public UiFixture
{
protected:
    // A drop-down with the usual template: Template / Viewport / Content / Item (toggle with a
    // background, a check mark and a label).
    Dropdown& MakeDropdown(float y = 400)
    {
        GameObject& root = Panel(*canvasObject, "Dropdown", {0, y}, {500, 100}).gameObject();
        Dropdown& d = root.AddComponent<Dropdown>();
        GameObject& caption = Element(root, "Label", {0, 0}, {480, 90});
        d.captionText = &caption.AddComponent<Text>();

        GameObject& tpl = root.CreateChild("Template");
        RectTransform& tplRect = RectOf(tpl);
        // The anchors lie on the bottom edge of the box and the pivot is the template's own top,
        // so the list hangs from the box: with y = 400 the box spans 350 to 450 and the list
        // starts at 350 and grows down. The height of 600 is more than four entries of 100 need.
        tplRect.SetAnchors({0, 0}, {1, 0});
        tplRect.SetPivot({0.5f, 1});
        tplRect.SetSizeDelta({0, 600});
        tpl.AddComponent<Image>();
        GameObject& viewport = tpl.CreateChild("Viewport");
        RectOf(viewport).Stretch();
        viewport.AddComponent<Image>();
        viewport.AddComponent<Mask>();
        GameObject& content = viewport.CreateChild("Content");
        RectTransform& contentRect = RectOf(content);
        contentRect.StretchAcrossTop(100);
        GameObject& item = content.CreateChild("Item");
        RectTransform& itemRect = RectOf(item);
        itemRect.StretchAcrossTop(100);
        Image& background = Element(item, "Item Background", {0, 0}, {500, 100}).AddComponent<Image>();
        Image& check = Element(item, "Item Checkmark", {-200, 0}, {40, 40}).AddComponent<Image>();
        Text& label = Element(item, "Item Label", {0, 0}, {400, 90}).AddComponent<Text>();
        Toggle& toggle = item.AddComponent<Toggle>();
        toggle.targetGraphic = &background;
        toggle.graphic = &check;
        d.templateRect = &tplRect;
        d.itemText = &label;
        d.AddOptions({"Year", "2026", "2025", "2024"});
        Frame();
        return d;
    }
};

TEST_F(DropdownTest, ValueIsClampedAndReportedOnlyWhenItChanges)
{
    Dropdown& d = MakeDropdown();
    std::vector<int> reported;
    d.onValueChanged.AddListener([&](int v) { reported.push_back(v); });
    EXPECT_EQ(d.value(), 0);
    EXPECT_EQ(d.captionText->text(), "Year");

    // Four options make 0 to 3 the valid range. The first call reports 2, the repeat is silent, 99
    // is clamped and reported as 3, and the last call moves to 1 without a report but still
    // refreshes the caption.
    d.SetValue(2);
    d.SetValue(2);
    d.SetValue(99);
    d.SetValueWithoutNotify(1);
    EXPECT_EQ(reported, (std::vector<int>{2, 3}));
    EXPECT_EQ(d.value(), 1);
    EXPECT_EQ(d.captionText->text(), "2026");

    d.ClearOptions();
    EXPECT_EQ(d.captionText->text(), "");
    d.AddOptions({"A"});
    // A single option leaves index 0, so 5 is clamped to 0.
    d.SetValue(5);
    EXPECT_EQ(d.value(), 0);
}

TEST_F(DropdownTest, ClickOpensAListFromTheTemplateAndChoosingClosesIt)
{
    Dropdown& d = MakeDropdown();
    std::vector<int> reported;
    d.onValueChanged.AddListener([&](int v) { reported.push_back(v); });
    Refresh();
    Click(ScreenAt({0, 400}));
    ASSERT_TRUE(d.IsExpanded());
    GameObject* content = d.list()->FindChild("Viewport/Content");
    ASSERT_NE(content, nullptr);
    // The copied template item stays first and hidden; one entry per option follows.
    ASSERT_EQ(content->children().size(), 5u);
    EXPECT_FALSE(content->children()[0]->activeSelf());
    // The hidden template item shifts the children by one: child 2 is option 1. entries() leaves
    // that item out, so entries[0] is option 0.
    EXPECT_EQ(content->children()[2]->FindChild("Item Label")->GetComponent<Text>()->text(), "2026");
    const auto entries = d.entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_TRUE(entries[0]->isOn());
    EXPECT_FALSE(entries[2]->isOn());
    EXPECT_FALSE(d.templateRect->gameObject().activeSelf()) << "the template itself is never shown";
    Frame();

    // Entries stack downwards below the drop-down, drawn above the rest.
    const Rect first = RectOf(*content->children()[1]).WorldRect();
    // Child 3 is option 2, two rows of 100 below option 0. WorldRect is in screen pixels, hence
    // the scale factor on the 200 units.
    const Rect third = RectOf(*content->children()[3]).WorldRect();
    EXPECT_NEAR(first.y - third.y, 200.0f * canvas->scaleFactor(), 0.5f);
    const glm::vec2 thirdCentre{third.x + third.width / 2, third.y + third.height / 2};
    EXPECT_EQ(EventSystem::Get().RaycastAll(thirdCentre).front().sortingOrder, d.listSortingOrder);

    Click(thirdCentre);
    Frame();
    EXPECT_EQ(d.value(), 2);
    EXPECT_EQ(reported, std::vector<int>{2});
    EXPECT_FALSE(d.IsExpanded());
    EXPECT_EQ(d.gameObject().FindChild("Dropdown List"), nullptr);

    // A click anywhere else closes the list without a choice.
    Click(ScreenAt({0, 400}));
    ASSERT_TRUE(d.IsExpanded());
    Click(ScreenAt({0, -800}));
    Frame();
    EXPECT_FALSE(d.IsExpanded());
    EXPECT_EQ(d.value(), 2);
    EXPECT_EQ(reported.size(), 1u);
}

TEST_F(DropdownTest, AListThatWouldLeaveTheScreenOpensUpwards)
{
    Dropdown& d = MakeDropdown(-800); // its list would hang below the bottom of the screen
    Refresh();
    // The box is centred on -800, so its lower edge is at -850, just 110 units above the screen
    // bottom at -960, while the list needs 400. Opened upwards it runs from 210 to 610 on screen.
    d.Show();
    ASSERT_TRUE(d.IsExpanded());
    Frame();
    const Rect list = RectOf(*d.list()).WorldRect();
    const Rect box = RectOf(d.gameObject()).WorldRect();
    EXPECT_NEAR(list.height, 400, 0.5f) << "four entries of 100: the list shrinks to them";
    EXPECT_GE(list.y, box.yMax() - 0.5f) << "above the drop-down";
    EXPECT_LE(list.yMax(), 1920.5f);
}
