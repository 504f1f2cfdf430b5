#pragma once
// Chooses the cell size of a grid from the screen's shape: fewer, wider columns on a narrow
// (portrait phone) screen, more on a wider one, cells 1.6164 times as tall as they are wide.
// Waits two frames after it is enabled so that the layout has given its rectangle a width, and
// measures again whenever the window is resized. The column count only enters the cell size;
// the grid keeps its own constraint.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "presentation/ScreenWatch.h"

namespace engine
{
class GridLayoutGroup;
class RectTransform;
} // namespace engine

class DynamicGridLayout : public engine::Behaviour
{
public:
    static constexpr float kCellAspect = 1.6164f;

    // Scene settings.
    engine::Ref<engine::GridLayoutGroup> m_GridLayout;
    int m_MinNumberOfColumns = 4;
    int m_MaxNumberOfColumns = 5;
    // Width / height below which a screen counts as narrow.
    float m_AspectRatioThreshold = 0.66f;

    // As measured last.
    float m_AspectRatio = 0.0f;
    int m_NumberOfColumns = 0;
    engine::Ref<engine::RectTransform> m_RectTransform;
    float m_Width = 0.0f;
    int m_Padding = 0;

    void OnEnable() override;
    void Update() override;

    // Measures the screen and the rectangle now and sets the grid's cell size.
    void Apply();

    // The cell width for `width` units of which `padding` are not available, over `columns`
    // columns: whole units, never below 0 (a rectangle narrower than its padding gets empty
    // cells), and a column count below 1 counts as 1.
    static int CellWidth(float width, int padding, int columns);

private:
    engine::Routine AfterLayout();
    ScreenWatch m_Watch;
    bool m_Pending = false;
};
