#pragma once
// Caps the width of an element (a text that may run long in some languages): one frame after it
// starts it hands the element its natural width, and only when that is wider than the cap does
// it pin the preferred width to the cap. The cap is a reference rectangle's width less a padding,
// or a fixed width when no reference is set. Measures again after a window resize.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "presentation/ScreenWatch.h"

namespace engine
{
class LayoutElement;
class RectTransform;
} // namespace engine

class LayoutMaxSize : public engine::Behaviour
{
public:
    // Scene settings.
    engine::Ref<engine::LayoutElement> m_LayoutElement;
    engine::Ref<engine::RectTransform> m_RectTransform; // optional
    float m_TotalPaddingRequired = 0.0f;
    float m_FixedWidth = 0.0f;

    // The natural width measured last.
    float m_CurrentPreferredWidth = 0.0f;

    void Start() override;
    void Update() override;

    // Measures now and caps the element when it is too wide.
    void Apply();
    float Cap() const;

private:
    engine::Routine AfterLayout();
    ScreenWatch m_Watch;
    bool m_Pending = false;
};
