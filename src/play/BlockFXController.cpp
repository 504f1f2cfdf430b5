#include "play/BlockFXController.h"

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
    // PENDING-ANIM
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
    // PENDING-ANIM
}
