/*
 * Turns the screen's aspect into a column count, and the rectangle's width into a cell size for
 * that many columns. Enabling and a noticed screen change both go through AfterLayout, which ends
 * in Apply; m_Pending keeps Update from starting a second wait while one is running.
 */
#include "presentation/DynamicGridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace
{
// The main camera's width / height, or the screen's when the scene has no camera.
float ScreenAspect()
{
    if (engine::Camera* camera = engine::Camera::main())
        if (camera->aspect() > 0)
            return camera->aspect();
    const int height = engine::Screen::height();
    return height > 0 ? static_cast<float>(engine::Screen::width()) / static_cast<float>(height) : 1.0f;
}
} // namespace

void DynamicGridLayout::OnEnable()
{
    m_RectTransform = &engine::RectOf(gameObject());
    // Without this the first Update would take the watch's unset sizes for a change.
    m_Watch.Take();
    StartRoutine(AfterLayout());
}

void DynamicGridLayout::Update()
{
    // Changed() also takes the new size while a wait is pending; nothing is lost, since that wait
    // measures when it ends.
    if (m_Watch.Changed() && !m_Pending)
        StartRoutine(AfterLayout());
}

engine::Routine DynamicGridLayout::AfterLayout()
{
    m_Pending = true;
    co_await engine::WaitFrames(2);
    m_Pending = false;
    Apply();
}

int DynamicGridLayout::CellWidth(float width, int padding, int columns)
{
    const int available = static_cast<int>(width - static_cast<float>(padding));
    return std::max(0, available) / std::max(1, columns);
}

void DynamicGridLayout::Apply()
{
    engine::GridLayoutGroup* grid = m_GridLayout.get();
    if (!grid)
        return;
    if (!m_RectTransform)
        m_RectTransform = &engine::RectOf(gameObject());
    m_AspectRatio = ScreenAspect();
    m_NumberOfColumns = m_AspectRatio < m_AspectRatioThreshold ? m_MinNumberOfColumns : m_MaxNumberOfColumns;
    // Five columns have four gaps: with side paddings of 10 and a spacing of 10 that is 20 + 40 =
    // 60, so a width of 500 gives cells of 440 / 5 = 88.
    const int gaps = std::max(0, m_NumberOfColumns - 1);
    m_Padding = grid->padding.left + grid->padding.right +
                static_cast<int>(grid->spacing.x * static_cast<float>(gaps));
    m_Width = m_RectTransform->rect().width;
    const int cell = CellWidth(m_Width, m_Padding, m_NumberOfColumns);
    grid->cellSize = {static_cast<float>(cell), static_cast<float>(cell) * kCellAspect};
}
