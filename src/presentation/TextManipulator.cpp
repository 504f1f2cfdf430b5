/*
 * Reshapes the glyph quads of a laid-out text in two cooperating parts. Each ScaleCharacter
 * routine only advances its own entry in m_PosOnScaleCurve; BendCharacters reads those positions
 * and is the one place that moves corners, so a scale shows only through a bend pass. Setup resets
 * this shared state before it starts the routines, and m_ScaleTextDone, set during a pass, ends
 * BendLoop.
 */
#include "presentation/TextManipulator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextMesh.h"
#include "engine/text/TextRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localisation/LocalizationController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

namespace
{
// Distance between the two curve samples that give the slope, as a fraction of the bounds.
constexpr float kStep = 0.0001f;
constexpr float kDegrees = 57.29578f;
} // namespace

void TextManipulator::Awake()
{
    if (auto* ui = gameObject().GetComponent<engine::Text>())
    {
        m_TextComponent = ui;
        m_Mesh = &ui->mesh();
    }
    else if (auto* world = gameObject().GetComponent<engine::TextRenderer>())
    {
        m_TextComponent = world;
        m_Mesh = &world->mesh();
    }
    m_RectTransform = gameObject().GetComponent<engine::RectTransform>();
}

void TextManipulator::SubscribeToLanguage()
{
    // Setup calls this again after OnEnable, so a live subscription is kept instead of doubled.
    if (m_LanguageChanged.active())
        return;
    if (LocalizationController* localization = LocalizationController::instance())
        m_LanguageChanged = localization->UpdatedEvent().Subscribe([this] { ResetManipulator(); });
}

void TextManipulator::OnEnable()
{
    SubscribeToLanguage();
    StartRoutine(Setup());
}

void TextManipulator::OnDisable()
{
    m_LanguageChanged.Reset();
}

void TextManipulator::OnApplicationFocus(bool focused)
{
    if (!focused)
        StopAllRoutines();
    else if (enabled())
        StartRoutine(Setup());
}

void TextManipulator::ResetManipulator()
{
    // Running character routines hold references into m_PosOnScaleCurve, which Setup refills, so
    // they have to end first.
    StopAllRoutines();
    StartRoutine(Setup());
}

engine::TextLayout* TextManipulator::Regenerate()
{
    if (!m_TextComponent || !m_Mesh)
        return nullptr;
    if (auto* ui = dynamic_cast<engine::Text*>(m_TextComponent.get()))
        return &ui->ForceMeshUpdate();
    m_Mesh->ForceMeshUpdate();
    return &m_Mesh->layout();
}

float TextManipulator::BoundsWidth() const
{
    if (m_RectTransform)
        return m_RectTransform->size().x;
    if (auto* world = dynamic_cast<engine::TextRenderer*>(m_TextComponent.get()))
        return world->boxSize().x;
    return 0.0f;
}

engine::Routine TextManipulator::Setup()
{
    co_await engine::WaitFrames(1);
    // A controller made after this component was enabled is found here.
    SubscribeToLanguage();
    Regenerate();
    co_await engine::WaitFrames(1);

    m_TextInfo = Regenerate();
    m_InvisibleCharCount = 0;
    m_BendPasses = 0;
    m_CharacterCount = m_TextInfo ? int(m_TextInfo->characters.size()) : 0;
    m_ScaleValue.assign(std::size_t(m_CharacterCount), 0.0f);
    m_PosOnScaleCurve.assign(std::size_t(m_CharacterCount), 0.0f);
    m_ScaleTextDone = false;
    // An empty text starts no routine; a later language change runs Setup again.
    if (m_CharacterCount == 0)
        co_return;

    m_RectTransformWidth = BoundsWidth();
    if (m_ScaleText)
        std::fill(m_ScaleValue.begin(), m_ScaleValue.end(), m_ScaleCurve.Evaluate(0.0f));
    // The animation has ended when the last character that animates at all has; a trailing
    // space that is skipped would otherwise keep the text bending every frame for good.
    m_LastAnimated = -1;
    // For "Go! " with skipping on, the last animated index is 2, the exclamation mark; with
    // skipping off it is 3, the space.
    for (int i = 0; i < m_CharacterCount; ++i)
        if (m_TextInfo->characters[std::size_t(i)].isVisible || !m_ScaleSkipInvisible)
            m_LastAnimated = i;
    if (m_UseRectTransform)
    {
        m_BoundsMinX = -m_RectTransformWidth / 2.0f;
        m_BoundsMaxX = m_RectTransformWidth / 2.0f;
    }
    else
    {
        m_BoundsMinX = m_TextInfo->bounds.x;
        m_BoundsMaxX = m_TextInfo->bounds.xMax();
    }
    if (m_ScaleText)
        for (int i = 0; i < m_CharacterCount; ++i)
            StartRoutine(ScaleCharacter(i));
    if (m_Curve)
        StartRoutine(BendLoop());
}

engine::Routine TextManipulator::BendLoop()
{
    // The second sample lies slightly past 1 at the right bound, and a glyph may stand outside the
    // bounds; clamping gives both the curve's end value.
    m_VertexCurve.preWrapMode = engine::WrapMode::Clamp;
    m_VertexCurve.postWrapMode = engine::WrapMode::Clamp;
    while (!m_ScaleTextDone)
    {
        // Each pass starts from freshly laid-out corners; bending the previous pass's result would
        // add one bend on top of another.
        engine::TextLayout* info = Regenerate();
        if (!info)
            co_return;
        m_TextInfo = info;
        BendCharacters(*info);
        co_await engine::WaitFrames(1);
    }
}

void TextManipulator::BendCharacters(engine::TextLayout& info)
{
    const float span = m_BoundsMaxX - m_BoundsMinX;
    // The layout may have changed its length since Setup, while the position and scale arrays
    // still have the old one.
    const int count = std::min(m_CharacterCount, int(info.characters.size()));
    for (int j = 0; j < count; ++j)
    {
        engine::CharacterInfo& ch = info.characters[std::size_t(j)];
        if (!ch.isVisible)
            continue;
        glm::vec2* v = ch.vertices;
        // Corners are made relative to the middle of the glyph on its baseline, so that it turns
        // and grows about that point; the pivot is added back at the end.
        const glm::vec2 pivot{(v[0].x + v[2].x) / 2.0f, ch.baseline * m_BaselineMultiplier};
        for (int k = 0; k < 4; ++k)
            v[k] -= pivot;

        // A bounds width of 0 leaves nowhere to place the character along the curve.
        const float t = span != 0.0f ? (pivot.x - m_BoundsMinX) / span : 0.0f;
        const float y0 = m_VertexCurve.Evaluate(t) * m_CurveScale;
        const float y1 = m_VertexCurve.Evaluate(t + kStep) * m_CurveScale;
        // For a span other than 0 the x part comes to kStep * span: a span of 200 gives 0.02, and
        // a rise of 0.02 over it is a slope of 45 degrees.
        const glm::vec2 tangent{m_BoundsMinX + (t + kStep) * span - pivot.x, y1 - y0};
        const float length = glm::length(tangent);
        // The arc cosine gives 0 to 180 without a direction, so a falling 45 becomes 315 below. A
        // flat tangent becomes 360, which is no turn at all.
        float angle =
            length > 0.0f ? std::acos(std::clamp(tangent.x / length, -1.0f, 1.0f)) * kDegrees : 0.0f;
        // The cross product (1, 0, 0) x tangent points along +z exactly when the tangent rises.
        if (!(tangent.y > 0.0f))
            angle = 360.0f - angle;

        float scale = 1.0f;
        if (m_ScaleText)
        {
            scale = m_ScaleCurve.Evaluate(m_PosOnScaleCurve[std::size_t(j)]);
            m_ScaleValue[std::size_t(j)] = scale;
            // The flag does not cut this pass short: the remaining characters are still bent, so
            // the final scales are drawn before the loop ends.
            if (!m_ScaleLoop &&
                (m_LastAnimated < 0 || m_PosOnScaleCurve[std::size_t(m_LastAnimated)] >= 1.0f))
                m_ScaleTextDone = true;
        }
        else
            m_ScaleTextDone = true;

        // Applied from right to left: scale, then turn, then lift by the curve's height.
        m_Matrix = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, y0, 0.0f)) *
                   glm::rotate(glm::mat4(1.0f), glm::radians(angle), glm::vec3(0.0f, 0.0f, 1.0f)) *
                   glm::scale(glm::mat4(1.0f), glm::vec3(scale, scale, 1.0f));
        for (int k = 0; k < 4; ++k)
        {
            const glm::vec4 p = m_Matrix * glm::vec4(v[k], 0.0f, 1.0f);
            v[k] = glm::vec2(p.x, p.y) + pivot;
        }
    }
    ++m_BendPasses;
}

engine::Routine TextManipulator::ScaleCharacter(int index)
{
    const engine::CharacterInfo& ch = m_TextInfo->characters[std::size_t(index)];
    if (!ch.isVisible && m_ScaleSkipInvisible)
    {
        ++m_InvisibleCharCount;
        co_return;
    }
    // In "A B" with skipping on, B has index 2 and one skipped space before it, so it waits the
    // initial delay plus one m_ScaleDelay.
    co_await engine::WaitSeconds(m_InitialDelay + m_ScaleDelay * float(index - m_InvisibleCharCount));
    float& position = m_PosOnScaleCurve[std::size_t(index)];
    while (position < 1.0f)
    {
        position += engine::Time::deltaTime * m_ScaleSpeed;
        // The position stays at or above 1 during the pause, so the character holds its end scale;
        // going back to 0 keeps the while loop alive.
        if (position >= 1.0f && m_ScaleLoop)
        {
            co_await engine::WaitSeconds(m_ScaleLoopDelay);
            position = 0.0f;
        }
        co_await engine::WaitFrames(1);
    }
}
