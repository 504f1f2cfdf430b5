#pragma once
// Bends a text's line of glyphs along a curve and, optionally, grows its characters in one after
// another. Sits beside a text (engine::Text or engine::TextRenderer) and edits the corners of the
// laid-out glyph quads; the edits are drawn until the text next lays itself out again.
//
// Setup waits two frames (layout and translation settle), takes the glyphs, starts one scale
// routine per character when scaling is on, and starts the bend loop when bending is on. The
// bend loop lays the text out and bends it every frame until the scale animation has ended
// (at once when scaling is off, so a plain bend is applied once; never when it loops). Setup
// runs again when the component is enabled, when the application regains focus and whenever the
// language changes, since a new text means new glyphs.
//
// Positions along the text are normalised between the bounds: the rectangle's width centred on
// 0 (`m_UseRectTransform`; a world text's box size) or the text's drawn extent.

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <vector>

#include <glm/mat4x4.hpp>

namespace engine
{
class RectTransform;
class TextMesh;
class TextLayout;
} // namespace engine

class TextManipulator : public engine::Behaviour
{
public:
    // Scene settings.
    // The bend: vertical offset along the text, time 0 = left bound, 1 = right bound.
    engine::AnimationCurve m_VertexCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.0f);
    bool m_UseRectTransform = true;
    bool m_Curve = true;
    float m_CurveScale = 1.0f;
    // Multiplies each character's baseline height, the height it is turned about.
    float m_BaselineMultiplier = 1.0f;
    // Scale of a character over its animation position 0..1.
    engine::AnimationCurve m_ScaleCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.0f);
    bool m_ScaleText = false;
    float m_ScaleSpeed = 1.0f;   // animation positions per second
    float m_InitialDelay = 0.0f; // seconds before the first character
    float m_ScaleDelay = 0.0f;   // more seconds for each visible character after it
    bool m_ScaleSkipInvisible = true;
    bool m_ScaleLoop = false;
    float m_ScaleLoopDelay = 0.0f; // pause before a character starts again

    // Working state, readable for effects and checks.
    float m_RectTransformWidth = 0.0f;
    float m_BoundsMinX = 0.0f;
    float m_BoundsMaxX = 0.0f;
    int m_CharacterCount = 0;
    std::vector<float> m_ScaleValue;
    std::vector<float> m_PosOnScaleCurve;
    int m_InvisibleCharCount = 0;
    bool m_ScaleTextDone = false;
    // Bend passes applied since the last setup.
    int bendPasses() const { return m_BendPasses; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;

    // Stops everything running and sets up again.
    void ResetManipulator();

private:
    engine::Routine Setup();
    engine::Routine BendLoop();
    engine::Routine ScaleCharacter(int index);
    // Lays the text out again and returns its glyphs (null without a text).
    engine::TextLayout* Regenerate();
    void BendCharacters(engine::TextLayout& info);
    float BoundsWidth() const;
    void SubscribeToLanguage();

    engine::Ref<engine::Component> m_TextComponent;
    engine::TextMesh* m_Mesh = nullptr;
    engine::Ref<engine::RectTransform> m_RectTransform;
    engine::TextLayout* m_TextInfo = nullptr;
    glm::mat4 m_Matrix{1.0f};
    engine::Subscription m_LanguageChanged;
    int m_BendPasses = 0;
    int m_LastAnimated = -1; // the last character the scale animation moves
};
