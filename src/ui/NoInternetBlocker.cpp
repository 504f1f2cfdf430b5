/*
 * Runs each show as a chain: OnEnable resets popup and image, the fade's completion calls SlideIn,
 * and OnDisable cancels both tweens.
 */
#include "ui/NoInternetBlocker.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTween.h"

void NoInternetBlocker::SetPopup(engine::GameObject& object)
{
    popup = &object;
    // Forgets the old popup's position, which RecordRestPosition would otherwise keep.
    m_Recorded = false;
    RecordRestPosition();
}

void NoInternetBlocker::Awake()
{
    RecordRestPosition();
}

void NoInternetBlocker::RecordRestPosition()
{
    // Recording again after a slide would store the middle as the rest position.
    if (m_Recorded || !popup)
        return;
    popupStartPos = popup->transform().localPosition;
    m_Recorded = true;
}

void NoInternetBlocker::OnEnable()
{
    // A popup set in the scene after the blocker was made is recorded here, before its use.
    RecordRestPosition();
    if (engine::GameObject* p = popup.get())
    {
        p->SetActive(true);
        engine::Tween::Cancel(*p);
        p->transform().localPosition = popupStartPos;
    }
    if (engine::GameObject* w = wait.get())
        w->SetActive(false);
    if (engine::Image* image = blockerImage.get())
    {
        engine::Tween::Cancel(image->gameObject());
        image->color = engine::Color(0, 0, 0, 0);
        m_Fade = engine::UiTween::Alpha(*image, fadePercent, fadeTime)
                     .SetEase(engine::EaseType::linear)
                     .OnComplete([this] { SlideIn(); });
    }
    else
        SlideIn();
}

void NoInternetBlocker::OnDisable()
{
    // A fade left running could complete after the hiding and start the slide.
    m_Fade.Cancel();
    m_Slide.Cancel();
}

void NoInternetBlocker::SlideIn()
{
    engine::GameObject* p = popup.get();
    if (!p)
        return;
    glm::vec3 to = p->transform().localPosition;
    // Only the height changes: from (30, -800, 0) the popup ends at (30, 0, 0).
    to.y = 0;
    m_Slide = engine::Tween::MoveLocal(*p, to, popupTime).SetEase(_easeType);
}
