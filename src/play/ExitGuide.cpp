/*
 * Lights the guides between the player's car and the exit as a rolling wave and fades them out
 * again. OnEnable caches each guide's sprite and animator in lists that share the guides' indices,
 * so it has to run before the other methods can reach them. ShowExitGuides starts the pulses,
 * HideExitGuides lets them fade through a trigger, and InitExitGuides switches everything off at
 * once. The state and trigger names tie these methods to the controller MakeGuideController
 * builds.
 */
#include "play/ExitGuide.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "play/Block.h"

void ExitGuide::OnEnable()
{
    if (!m_SpritesCached)
    {
        // Missing guides keep a null entry, so index i means the same guide in all three lists.
        // The lookup runs once; guides added later are not picked up.
        m_ExitGuidesSprites.assign(m_ExitGuides.size(), nullptr);
        m_Animator.assign(m_ExitGuides.size(), nullptr);
        for (std::size_t i = 0; i < m_ExitGuides.size(); ++i)
        {
            if (!m_ExitGuides[i])
                continue;
            m_ExitGuidesSprites[i] = m_ExitGuides[i]->GetComponent<engine::SpriteRenderer>();
            m_Animator[i] = m_ExitGuides[i]->GetComponent<engine::Animator>();
        }
        m_SpritesCached = true;
    }
    HideExitGuides();
}

void ExitGuide::ShowExitGuides(const Block& player)
{
    if (m_GuideContainer && m_Board)
        m_GuideContainer->transform().localScale = m_Board->localScale;
    const int c = player.column;
    // Repeated calls while the guides are on return here, so the running wave is not restarted.
    if (c > 3 || m_GuidesOn)
        return;
    // The guide index is a column, the pulse number the distance from the car: with the car at
    // column 1, guides 1, 2 and 3 play pulses 0, 1 and 2.
    for (int i = 0; c + i <= 3; ++i)
    {
        const std::size_t g = std::size_t(c + i);
        if (g >= m_ExitGuides.size() || !m_ExitGuides[g])
            continue;
        m_ExitGuides[g]->SetActive(true);
        if (g < m_Animator.size() && m_Animator[g])
        {
            // An EndPulse set while the guide was hidden must not end the new pulse at once.
            m_Animator[g]->ResetTrigger(END_PULSE);
            m_Animator[g]->Play(PULSE_STATE + std::to_string(i));
        }
    }
    m_GuidesOn = true;
}

void ExitGuide::HideExitGuides()
{
    // The objects stay active so that the end clip can still be seen.
    for (engine::Animator* animator : m_Animator)
        if (animator)
            animator->SetTrigger(END_PULSE);
    m_GuidesOn = false;
}

void ExitGuide::InitExitGuides()
{
    for (std::size_t i = 0; i < m_ExitGuides.size(); ++i)
    {
        // Without the reset a guide switched on again could show its last opacity before its
        // animator has run.
        if (i < m_ExitGuidesSprites.size() && m_ExitGuidesSprites[i])
            m_ExitGuidesSprites[i]->color = engine::Color(1, 1, 1, 0);
        if (m_ExitGuides[i])
            m_ExitGuides[i]->SetActive(false);
    }
    m_GuidesOn = false;
}

std::shared_ptr<engine::AnimatorController> ExitGuide::MakeGuideController()
{
    using engine::AnimationClip;
    using engine::AnimProperty;
    auto controller = std::make_shared<engine::AnimatorController>();
    auto idle = std::make_shared<AnimationClip>(IDLE_STATE, 0.1f);
    idle->Key("", AnimProperty::Opacity, {{0.0f, 0.0f}});
    controller->AddState(IDLE_STATE, idle);

    // A wave rolling towards the exit: the guide i cells ahead of the car lights up a little
    // after the one before it.
    constexpr float PERIOD = 1.1f;
    constexpr float STAGGER = 0.14f;
    for (int i = 0; i < 4; ++i)
    {
        // The delays are 0, 0.14, 0.28 and 0.42 s. The last pulse is dim again at 0.42 + 0.55 =
        // 0.97 s, still inside PERIOD; a larger STAGGER could push that key past the clip's end
        // and break the key order.
        const float d = STAGGER * float(i);
        auto pulse = std::make_shared<AnimationClip>(PULSE_STATE + std::to_string(i), PERIOD, true);
        pulse->Key("", AnimProperty::Opacity,
                   {{0.0f, 0.15f}, {d, 0.15f}, {d + 0.22f, 1.0f}, {d + 0.55f, 0.15f}, {PERIOD, 0.15f}});
        pulse->Key("", AnimProperty::Scale,
                   {{0.0f, 0.9f}, {d, 0.9f}, {d + 0.22f, 1.08f}, {d + 0.55f, 0.9f}, {PERIOD, 0.9f}});
        controller->AddState(pulse->name(), pulse);
        // Each pulse needs its own way out, since HideExitGuides sets the same trigger whichever
        // pulse a guide is playing.
        controller->AddTransition(pulse->name(), END_PULSE, END_STATE);
    }
    auto end = std::make_shared<AnimationClip>(END_STATE, 0.25f);
    // The fade starts at 0.6 wherever the pulse was interrupted and ends at 0, leaving the guide
    // invisible though active.
    end->Key("", AnimProperty::Opacity, {{0.0f, 0.6f}, {0.25f, 0.0f}});
    end->Key("", AnimProperty::Scale, {{0.0f, 1.0f}, {0.25f, 0.9f}});
    controller->AddState(END_STATE, end);
    return controller;
}
