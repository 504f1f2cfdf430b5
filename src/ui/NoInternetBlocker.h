#pragma once
// The no-connection blocker: when its object is activated, the screen dims to `fadePercent`
// black over `fadeTime` seconds, then the message popup slides from its rest position to the
// middle (local height 0) over `popupTime` seconds. The rest position is taken from the popup
// the first time the blocker meets it, before its first show, so the very first show slides in
// as every later one does. Nothing in the game shows or hides it by itself.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine
{
class GameObject;
class Image;
} // namespace engine

class NoInternetBlocker : public engine::Behaviour
{
public:
    // Scene settings.
    engine::Ref<engine::Image> blockerImage;
    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::GameObject> wait;
    float fadePercent = 0.35f;
    float fadeTime = 1.5f;
    float popupTime = 0.5f;
    engine::EaseType _easeType = engine::EaseType::clamp;
    // The popup's rest position, as recorded.
    glm::vec3 popupStartPos{1.0f, 1.0f, 1.0f};

    // Hands the blocker its popup and records the popup's rest position there.
    void SetPopup(engine::GameObject& object);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // The popup's retry control: does nothing (the blocker stays until something hides it).
    void ReConnect() {}

private:
    void RecordRestPosition();
    void SlideIn();
    bool m_Recorded = false;
    engine::TweenHandle m_Fade;
    engine::TweenHandle m_Slide;
};
