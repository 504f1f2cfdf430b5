/*
 * Turns the sizes that UI elements ask for into actual rectangles, one axis at a time. Rebuild
 * flattens the active tree parent-first, walks it backwards so that groups total up their
 * children, then forwards so that fitters and groups apply those totals. The LayoutUtility getters
 * link the levels: a group stores its totals as a LayoutSource, and its parent reads them like any
 * other component's sizes. A group keeps its child list and totals between the walks, so
 * SetLayout(axis) relies on an earlier CalculateLayoutInput(axis), and axis 1 relies on axis 0.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine
{
namespace
{
// A component that is not a Behaviour has no enabled flag and so always counts.
bool Counts(const Component& c)
{
    if (const auto* b = dynamic_cast<const Behaviour*>(&c))
        return b->enabled();
    return true;
}

// Shared by the three getters, which pass in the LayoutSource method to ask. Gives 0 when no
// component has an opinion.
float LayoutValue(const RectTransform& rt, int axis, float (LayoutSource::*value)(int) const)
{
    float best = -1.0f;
    int bestPriority = -1000000;
    const GameObject& go = rt.gameObject();
    for (std::size_t i = 0; i < go.componentCount(); ++i)
    {
        Component& c = go.componentAt(i);
        auto* source = dynamic_cast<LayoutSource*>(&c);
        if (!source || !Counts(c))
            continue;
        const float v = (source->*value)(axis);
        // Tested before the priority is looked at, so a high-priority source that leaves this
        // value unset does not hide a lower one. A LayoutElement with preferredWidth -1 lets a
        // preferred width of 80 at priority 0 through; with 50 it wins and the answer is 50.
        if (v < 0.0f)
            continue;
        const int p = source->layoutPriority();
        if (p > bestPriority)
        {
            bestPriority = p;
            best = v;
        }
        else if (p == bestPriority)
            best = std::max(best, v);
    }
    return std::max(0.0f, best);
}

// A disabled LayoutElement has no say here, so switching it off puts the object back under its
// parent's group.
bool IgnoresLayout(const GameObject& go)
{
    for (std::size_t i = 0; i < go.componentCount(); ++i)
        if (auto* e = dynamic_cast<LayoutElement*>(&go.componentAt(i)); e && e->enabled() && e->ignoreLayout)
            return true;
    return false;
}

// Non-owning pointers, valid for one Rebuild. group and fitter stay null when the object has no
// enabled one.
struct Node
{
    RectTransform* rect;
    LayoutGroup* group;
    ContentSizeFitter* fitter;
};

// Pre-order list of the active rectangles under (and including) root, with their group and
// fitter, found in one look at each object's components.
void Collect(RectTransform& root, std::vector<Node>& out)
{
    Node node{&root, nullptr, nullptr};
    const GameObject& go = root.gameObject();
    for (std::size_t i = 0; i < go.componentCount(); ++i)
    {
        Component& c = go.componentAt(i);
        // The first enabled group in component order is kept; further ones on the same object are
        // not run by Rebuild. The same goes for the fitter below.
        if (!node.group)
            if (auto* g = dynamic_cast<LayoutGroup*>(&c); g && g->enabled())
                node.group = g;
        if (!node.fitter)
            if (auto* f = dynamic_cast<ContentSizeFitter*>(&c); f && f->enabled())
                node.fitter = f;
    }
    out.push_back(node);
    // A child that is inactive or has no RectTransform cuts off its whole subtree, even if
    // rectangles exist further down.
    for (GameObject* child : go.children())
        if (child->activeSelf())
            if (auto* rt = child->GetComponent<RectTransform>())
                Collect(*rt, out);
}

} // namespace

float LayoutUtility::GetMinSize(const RectTransform& rt, int axis)
{
    return LayoutValue(rt, axis, &LayoutSource::minSize);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rt, int axis)
{
    // The two values can come from different components, so preferred may be the smaller: a min of
    // 120 from one and a preferred of 80 from another give 120.
    return std::max(GetMinSize(rt, axis), LayoutValue(rt, axis, &LayoutSource::preferredSize));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rt, int axis)
{
    return LayoutValue(rt, axis, &LayoutSource::flexibleSize);
}

void LayoutUtility::Rebuild(RectTransform& root)
{
    std::vector<Node> all;
    Collect(root, all);
    for (int axis = 0; axis < 2; ++axis)
    {
        // Reversed pre-order reaches children before their parent, so nested groups have fresh
        // totals by the time the outer group reads them.
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->group)
                it->group->CalculateLayoutInput(axis);
        for (const Node& n : all)
        {
            // Parents come earlier in the list and may just have been resized, so the position is
            // recomputed before this element is used.
            n.rect->Sync();
            // The fitter goes before the group: it changes this element's own size, which the
            // group then reads to place its children.
            if (n.fitter)
                n.fitter->SetLayout(axis);
            if (n.group)
                n.group->SetLayout(axis);
        }
    }
    for (const Node& n : all)
        n.rect->Sync();
}

// ---- LayoutGroup ---------------------------------------------------------------------------

RectTransform& LayoutGroup::self() const
{
    // RectOf adds a RectTransform if there is none, so this can change the object even though the
    // method is const.
    return RectOf(gameObject());
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const
{
    std::vector<RectTransform*> out;
    // Hierarchy order is kept, and it is the order in which the groups place their children.
    for (GameObject* child : gameObject().children())
        if (child->activeSelf() && !IgnoresLayout(*child))
            if (auto* rt = child->GetComponent<RectTransform>())
                out.push_back(rt);
    return out;
}

const std::vector<RectTransform*>& LayoutGroup::PassChildren(int axis)
{
    // A pass starts with the horizontal input; the hierarchy does not change during a pass.
    if (axis == 0)
        m_passChildren = LayoutChildren();
    // For axis 1 this hands back the list stored for axis 0. Asking for axis 1 alone would work on
    // the children of an earlier pass.
    return m_passChildren;
}

// Gives 0, 0.5 or 1 from the left or top edge. The enum is laid out in rows of three, so its order
// matters: MiddleRight is 5, giving 5 % 3 = 2, so 1.0 across, and 5 / 3 = 1, so 0.5 down.
float LayoutGroup::AlignmentOnAxis(int axis) const
{
    const int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// requiredSpace must not include the padding, which is taken off here. With size 200, padding 10
// on both sides and 100 required, the surplus is 80; centred, the content starts at 10 + 40 = 50.
// Content that is too large makes the surplus negative, so centred content spills over on both
// sides.
float LayoutGroup::GetStartOffset(int axis, float requiredSpace) const
{
    const glm::vec2 size = self().size();
    const float available =
        size[axis] - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const float surplus = available - requiredSpace;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size)
{
    const float s = size >= 0.0f ? size : child.size()[axis];
    // This moves both of the child's anchors on this axis to the left or top edge, replacing what
    // was set there. Positions along axis 1 therefore count downwards from the top.
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos,
                                        s);
}

// ---- Horizontal / vertical -----------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis, float& min, float& preferred,
                                                 float& flexible) const
{
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    if (control)
    {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    else
    {
        // A child whose size is not controlled asks for exactly what it has now, so it neither
        // shrinks nor grows.
        min = preferred = child.size()[axis];
        flexible = 0.0f;
    }
    // Gives each child a share of at least 1 in the leftover space. For an uncontrolled child this
    // widens its slot, not the child itself.
    if (expand)
        flexible = std::max(flexible, 1.0f);
}

// Along the group's direction the children add up; across it the largest one counts. Padding is
// part of the min and preferred totals but not of the flexible one.
void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis)
{
    const bool along = axis == (m_vertical ? 1 : 0);
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0.0f;
    const auto& children = PassChildren(axis);
    for (RectTransform* child : children)
    {
        float min = 0, preferred = 0, flexible = 0;
        ChildSizes(*child, axis, min, preferred, flexible);
        if (along)
        {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
        else
        {
            totalMin = std::max(totalMin, min + pad);
            totalPreferred = std::max(totalPreferred, preferred + pad);
            totalFlexible = std::max(totalFlexible, flexible);
        }
    }
    // The loop added one spacing per child, but gaps lie only between children. Three children of
    // 50 with spacing 10 and padding 20 give 20 + 180 - 10 = 190.
    if (along && !children.empty())
    {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    m_totalMin[axis] = totalMin;
    // Keeps preferred from falling below min, which SetLayout relies on when it divides by their
    // difference.
    m_totalPreferred[axis] = std::max(totalMin, totalPreferred);
    m_totalFlexible[axis] = totalFlexible;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis)
{
    const bool along = axis == (m_vertical ? 1 : 0);
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const float size = self().size()[axis];
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const float alignment = AlignmentOnAxis(axis);
    const auto& children = m_passChildren;

    // Across the group's direction each child is placed on its own, using the full inner size if
    // it is flexible and at most its preferred size otherwise. With 180 inside, a min of 50 and a
    // preferred of 100, it gets 100, or 180 when flexible.
    if (!along)
    {
        const float inner = size - pad;
        for (RectTransform* child : children)
        {
            float min = 0, preferred = 0, flexible = 0;
            ChildSizes(*child, axis, min, preferred, flexible);
            const float required = std::clamp(inner, min, flexible > 0.0f ? size : std::max(min, preferred));
            const float start = GetStartOffset(axis, required);
            if (control)
                SetChildAlongAxis(*child, axis, start, required);
            else
                SetChildAlongAxis(*child, axis, start + (required - child->size()[axis]) * alignment);
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexMultiplier = 0.0f;
    const float surplus = size - m_totalPreferred[axis];
    // Space beyond the preferred total either shifts the whole row by the alignment or, if a child
    // is flexible, is shared out by weight. A surplus of 60 over a total weight of 3 gives a child
    // of weight 1 an extra 20.
    if (surplus > 0.0f)
    {
        if (m_totalFlexible[axis] == 0.0f)
            pos = GetStartOffset(axis, m_totalPreferred[axis] - pad);
        else
            flexMultiplier = surplus / m_totalFlexible[axis];
    }
    float shrink = 0.0f; // 0: everyone at min size, 1: at preferred size
    // The test avoids dividing by zero when min and preferred are equal. A size of 150 between
    // totals of 100 and 200 gives 0.5, so a child with min 20 and preferred 60 gets 40. Below the
    // min total the factor stays 0 and the children run past the end.
    if (m_totalMin[axis] != m_totalPreferred[axis])
        shrink =
            std::clamp((size - m_totalMin[axis]) / (m_totalPreferred[axis] - m_totalMin[axis]), 0.0f, 1.0f);
    else
        shrink = 1.0f;
    for (RectTransform* child : children)
    {
        float min = 0, preferred = 0, flexible = 0;
        ChildSizes(*child, axis, min, preferred, flexible);
        const float childSize = min + (preferred - min) * shrink + flexible * flexMultiplier;
        if (control)
            SetChildAlongAxis(*child, axis, pos, childSize);
        else
            SetChildAlongAxis(*child, axis, pos + (childSize - child->size()[axis]) * alignment);
        pos += childSize + spacing;
    }
}

// ---- Grid ------------------------------------------------------------------------------------

glm::ivec2 GridLayoutGroup::CellCounts(int count) const
{
    const glm::vec2 size = self().size();
    // Counts the cells that fit along an axis, at least one. The last cell needs no gap after it,
    // so one spacing is added first: 320 wide with cells of 100 and spacing 10 gives 330 / 110 =
    // 3. The 0.001 stops rounding from losing a cell that fits exactly.
    auto fit = [&](int axis)
    {
        const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
        const float step = cellSize[axis] + spacing[axis];
        // Guards the division when a negative spacing cancels out the cell size.
        if (step <= 0.0f)
            return std::max(1, count);
        return std::max(1, static_cast<int>(std::floor((size[axis] - pad + spacing[axis] + 0.001f) / step)));
    };
    const int n = std::max(1, count);
    const int fixed = std::max(1, constraintCount);
    switch (constraint)
    {
    case Constraint::FixedColumnCount:
        // Integer division rounded up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
        return {fixed, (n + fixed - 1) / fixed};
    case Constraint::FixedRowCount:
        return {(n + fixed - 1) / fixed, fixed};
    case Constraint::Flexible:
        break;
    }
    if (startAxis == Axis::Horizontal)
    {
        const int columns = std::min(fit(0), n);
        return {columns, (n + columns - 1) / columns};
    }
    const int rows = std::min(fit(1), n);
    return {(n + rows - 1) / rows, rows};
}

void GridLayoutGroup::CalculateLayoutInput(int axis)
{
    const int n = static_cast<int>(PassChildren(axis).size());
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    int minCells = 1, preferredCells = 1;
    if (axis == 0)
    {
        switch (constraint)
        {
        case Constraint::FixedColumnCount:
            minCells = preferredCells = std::max(1, constraintCount);
            break;
        case Constraint::FixedRowCount:
            minCells = preferredCells = (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount);
            break;
        case Constraint::Flexible:
            minCells = 1;
            // Prefers a roughly square grid: 10 children ask for 4 columns. The width finally
            // given decides the real count in CellCounts.
            preferredCells = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
            break;
        }
    }
    else
    {
        // Rows follow from the width decided in the horizontal pass.
        minCells = preferredCells = n == 0 ? 0 : CellCounts(n).y;
    }
    const float step = cellSize[axis] + spacing[axis];
    m_totalMin[axis] = pad + step * static_cast<float>(minCells) - (minCells > 0 ? spacing[axis] : 0.0f);
    m_totalPreferred[axis] =
        pad + step * static_cast<float>(preferredCells) - (preferredCells > 0 ? spacing[axis] : 0.0f);
    m_totalFlexible[axis] = 0.0f;
}

void GridLayoutGroup::SetLayout(int axis)
{
    const auto& children = m_passChildren;
    // Also needed for the clamps below, whose upper bound n must be at least 1.
    if (children.empty())
        return;
    const int n = static_cast<int>(children.size());
    const glm::ivec2 cells = CellCounts(n);
    const int perMainAxis = startAxis == Axis::Horizontal ? cells.x : cells.y;
    // Cells beyond the number of children are left out of the alignment: 3 children with 5 fixed
    // columns are centred as a block 3 wide. perMainAxis keeps the full 5 for wrapping.
    const int actual[2] = {std::clamp(cells.x, 1, n), std::clamp(cells.y, 1, n)};
    const float required = static_cast<float>(actual[axis]) * cellSize[axis] +
                           static_cast<float>(actual[axis] - 1) * spacing[axis];
    const float start = GetStartOffset(axis, required);
    const int corner = static_cast<int>(startCorner);
    for (int i = 0; i < n; ++i)
    {
        int x = startAxis == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int y = startAxis == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
        // The low bit of the corner means right and the high bit means lower, so the order of the
        // Corner enum matters. Starting at the right with 3 columns, child 0 moves from column 0
        // to column 2.
        if (corner % 2 == 1)
            x = actual[0] - 1 - x;
        if (corner / 2 == 1)
            y = actual[1] - 1 - y;
        const int index = axis == 0 ? x : y;
        SetChildAlongAxis(*children[static_cast<std::size_t>(i)], axis,
                          start + (cellSize[axis] + spacing[axis]) * static_cast<float>(index),
                          cellSize[axis]);
    }
}

// ---- Fitter ----------------------------------------------------------------------------------

void ContentSizeFitter::SetLayout(int axis)
{
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained)
        return;
    RectTransform& rt = RectOf(gameObject());
    // Reads the sizes of the components on this same object, such as a group whose totals were
    // worked out in the walk before.
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                : LayoutUtility::GetPreferredSize(rt, axis);
    rt.SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                 size);
}
} // namespace engine
