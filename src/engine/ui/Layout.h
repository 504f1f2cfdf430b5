#pragma once
// Automatic layout: layout elements state sizes, layout groups place their children, content
// size fitters size an element to its content.
//
// Every frame the UI system lays out each canvas in four passes: widths bottom-up (what each
// element wants), widths top-down (groups and fitters decide), then the same for heights, so a
// grid knows its width before it decides how many rows it needs.
//
// Sizes an element states come from its components that implement LayoutSource: for each value
// (min, preferred, flexible) the highest layoutPriority that gives a value >= 0 wins, the
// largest value among equals. A LayoutElement has priority 1 and so overrides the sizes its
// text or image would give; disabling it hands the element back its natural size.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine
{
class RectTransform;

class LayoutSource
{
public:
    virtual ~LayoutSource() = default;
    // Values below 0 mean "no opinion". axis: 0 horizontal, 1 vertical.
    virtual float minSize(int /*axis*/) const { return -1.0f; }
    virtual float preferredSize(int /*axis*/) const { return -1.0f; }
    virtual float flexibleSize(int /*axis*/) const { return -1.0f; }
    virtual int layoutPriority() const { return 0; }
};

struct LayoutUtility
{
    static float GetMinSize(const RectTransform& rt, int axis);
    // At least the min size.
    static float GetPreferredSize(const RectTransform& rt, int axis);
    static float GetFlexibleSize(const RectTransform& rt, int axis);
    // Runs the four layout passes over `root` and everything below it.
    static void Rebuild(RectTransform& root);
};

struct RectOffset
{
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class LayoutElement : public Behaviour, public LayoutSource
{
public:
    // Children with ignoreLayout are left where they are by their group.
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;

    float minSize(int axis) const override { return axis == 0 ? minWidth : minHeight; }
    float preferredSize(int axis) const override { return axis == 0 ? preferredWidth : preferredHeight; }
    float flexibleSize(int axis) const override { return axis == 0 ? flexibleWidth : flexibleHeight; }
    int layoutPriority() const override { return 1; }
};

class LayoutGroup : public Behaviour, public LayoutSource
{
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The bottom-up pass: works out min / preferred / flexible sizes along `axis`.
    virtual void CalculateLayoutInput(int axis) = 0;
    // The top-down pass: places and sizes the children along `axis`.
    virtual void SetLayout(int axis) = 0;

    float minSize(int axis) const override { return m_totalMin[axis]; }
    float preferredSize(int axis) const override { return m_totalPreferred[axis]; }
    float flexibleSize(int axis) const override { return m_totalFlexible[axis]; }

    // The children it lays out: active, and not marked ignoreLayout.
    std::vector<RectTransform*> LayoutChildren() const;

protected:
    // The children as found at the start of the current layout pass (the horizontal input).
    const std::vector<RectTransform*>& PassChildren(int axis);
    std::vector<RectTransform*> m_passChildren;
    RectTransform& self() const;
    // Where content of `requiredSpace` starts along `axis` (from the left / top edge).
    float GetStartOffset(int axis, float requiredSpace) const;
    float AlignmentOnAxis(int axis) const;
    // Places a child at `pos` from the left / top edge, with `size` (or its own size when < 0).
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size = -1.0f);

    glm::vec2 m_totalMin{0.0f};
    glm::vec2 m_totalPreferred{0.0f};
    glm::vec2 m_totalFlexible{0.0f};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup
{
public:
    float spacing = 0.0f;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_vertical(vertical) {}

private:
    void ChildSizes(RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;
    bool m_vertical;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup
{
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup
{
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup
{
public:
    enum class Corner
    {
        UpperLeft,
        UpperRight,
        LowerLeft,
        LowerRight,
    };
    enum class Axis
    {
        Horizontal, // fill rows first
        Vertical,   // fill columns first
    };
    enum class Constraint
    {
        Flexible, // as many columns as fit the width
        FixedColumnCount,
        FixedRowCount,
    };

    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

    // Columns and rows the current width / height hold, for `count` children.
    glm::ivec2 CellCounts(int count) const;
};

class ContentSizeFitter : public Behaviour
{
public:
    enum class FitMode
    {
        Unconstrained,
        MinSize,
        PreferredSize,
    };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout(int axis);
};
} // namespace engine
