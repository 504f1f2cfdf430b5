/*
 * Resets a vehicle's overlay sprites and plays its two effects through an animator. Flash and
 * Disappear go through PlayState, which picks the state name by index from m_Animations.
 * MakeAnimator names its clips from the same list, so the list has to be filled before it runs and
 * keep its order afterwards, or PlayState asks for a state the controller does not have.
 */
#include "play/BlockFXController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

void BlockFXController::InitialiseShadow(bool isHorizontal)
{
    if (m_ShadowV)
        m_ShadowV->gameObject().SetActive(!isHorizontal);
    if (m_ShadowH)
        m_ShadowH->gameObject().SetActive(isHorizontal);
    InitialiseOtherSprites();
}

// An effect cut short can leave an overlay half visible or swollen, so each one is switched off
// and made transparent, and the pulse rings also return to full size.
void BlockFXController::InitialiseOtherSprites()
{
    if (m_Flash)
    {
        m_Flash->gameObject().SetActive(false);
        m_Flash->color = engine::Color(1, 1, 1, 0);
    }
    for (engine::SpriteRenderer* pulse : m_Pulse)
    {
        if (!pulse)
            continue;
        pulse->gameObject().SetActive(false);
        pulse->color = engine::Color(1, 1, 1, 0);
        pulse->transform().localScale = glm::vec3(1.0f);
    }
}

void BlockFXController::PlayState(std::size_t index)
{
    InitialiseOtherSprites();
    if (!m_Animator || index >= m_Animations.size())
        return;
    // DisableAnimator may have switched it off since the last effect.
    m_Animator->SetEnabled(true);
    m_Animator->Play(m_Animations[index]);
}

void BlockFXController::Flash()
{
    PlayState(1);
}

void BlockFXController::Disappear()
{
    PlayState(0);
}

void BlockFXController::DisableAnimator()
{
    if (m_Animator)
        m_Animator->SetEnabled(false);
}

engine::Animator* BlockFXController::MakeAnimator(engine::GameObject& vehicle, BlockFXController& fx)
{
    using engine::AnimationClip;
    using engine::AnimProperty;
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Idle", std::make_shared<AnimationClip>("Idle", 0.1f));

    // Three bright blinks with a ring swelling out of the vehicle: "move me next".
    auto flash =
        std::make_shared<AnimationClip>(fx.m_Animations.size() > 1 ? fx.m_Animations[1] : "Flash", 1.2f);
    flash->Key("Effects/Flash", AnimProperty::Active, {{0.0f, 1.0f}, {1.2f, 0.0f}});
    flash->Key("Effects/Flash", AnimProperty::Opacity,
               {{0.0f, 0.0f},
                {0.15f, 0.85f},
                {0.4f, 0.0f},
                {0.55f, 0.85f},
                {0.8f, 0.0f},
                {0.95f, 0.85f},
                {1.2f, 0.0f}});
    flash->Key("Effects/Pulse", AnimProperty::Active, {{0.0f, 1.0f}, {1.2f, 0.0f}});
    // The ring fades from 0.9 to 0 in 0.4 s and is back at 0.9 by 0.41 s. The scale keys below use
    // the same times, so each new swell starts at size 1 just as the ring reappears.
    flash->Key("Effects/Pulse", AnimProperty::Opacity,
               {{0.0f, 0.9f}, {0.4f, 0.0f}, {0.41f, 0.9f}, {0.8f, 0.0f}, {0.81f, 0.9f}, {1.2f, 0.0f}});
    flash->Key("Effects/Pulse", AnimProperty::Scale,
               {{0.0f, 1.0f}, {0.4f, 1.25f}, {0.41f, 1.0f}, {0.8f, 1.25f}, {0.81f, 1.0f}, {1.2f, 1.25f}});
    controller->AddState(flash->name(), flash);
    controller->AddExitTransition(flash->name(), "Idle");

    // A little hop, then the vehicle shrinks away and is switched off: neither seen nor touched.
    auto disappear =
        std::make_shared<AnimationClip>(fx.m_Animations.empty() ? "Disappear" : fx.m_Animations[0], 0.4f);
    disappear->Key("", AnimProperty::Scale, {{0.0f, 1.0f}, {0.12f, 1.12f}, {0.4f, 0.0f}});
    disappear->Key("", AnimProperty::Opacity, {{0.0f, 1.0f}, {0.2f, 1.0f}, {0.4f, 0.0f}});
    // The event falls on the clip's last keys, where scale and opacity reach 0; an earlier time
    // would cut the shrinking short.
    disappear->Event(0.4f, [](engine::GameObject& object) { object.SetActive(false); });
    controller->AddState(disappear->name(), disappear);

    // The result is not stored in fx: PlayState can use it only once the caller has put it in
    // m_Animator.
    return &vehicle.AddComponent<engine::Animator>(controller);
}
