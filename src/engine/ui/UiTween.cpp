/*
 * Builds tweens that take one property of an interface component from its present value to a
 * target. Each public function gives Drive a pair of small lambdas, one that reads the property
 * and one that writes it. Drive wraps them so that they touch the component only while it exists.
 */
#include "engine/ui/UiTween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine
{
namespace
{
// A tween of one value of component C, read and written through the component while it lives.
template <class T, class C, class Get, class Set>
TweenHandle Drive(C& component, T to, float duration, Get get, Set set)
{
    Ref<C> ref(&component);
    // The fallback is read here, while the component is certainly alive, so the getter still has a
    // value to return once the Ref turns false; the setter then does nothing.
    return Tween::To<T>(
        &component.gameObject(),
        [ref, get, fallback = get(component)]() { return ref ? get(*ref) : fallback; },
        [ref, set](T value)
        {
            if (ref)
                set(*ref, value);
        },
        to, duration);
}
} // namespace

TweenHandle UiTween::AnchoredPosition(RectTransform& target, glm::vec2 to, float duration)
{
    return Drive<glm::vec2>(
        target, to, duration, [](RectTransform& rt) { return rt.anchoredPosition(); },
        [](RectTransform& rt, glm::vec2 v) { rt.SetAnchoredPosition(v); });
}

TweenHandle UiTween::AnchoredPosition3D(RectTransform& target, glm::vec3 to, float duration)
{
    return Drive<glm::vec3>(
        target, to, duration, [](RectTransform& rt) { return rt.anchoredPosition3D(); },
        [](RectTransform& rt, glm::vec3 v) { rt.SetAnchoredPosition3D(v); });
}

TweenHandle UiTween::AnchoredX(RectTransform& target, float to, float duration)
{
    return Drive<float>(
        target, to, duration, [](RectTransform& rt) { return rt.anchoredPosition().x; },
        [](RectTransform& rt, float x) {
            // Only x is driven: y is read again at each write, so a vertical move made meanwhile
            // is kept.
            rt.SetAnchoredPosition({x, rt.anchoredPosition().y});
        });
}

TweenHandle UiTween::Alpha(CanvasGroup& target, float to, float duration)
{
    return Drive<float>(
        target, to, duration, [](CanvasGroup& g) { return g.alpha; },
        [](CanvasGroup& g, float a) { g.alpha = a; });
}

TweenHandle UiTween::Alpha(Graphic& target, float to, float duration)
{
    return Drive<float>(
        target, to, duration, [](Graphic& g) { return g.color.a; },
        [](Graphic& g, float a) { g.color.a = a; });
}

TweenHandle UiTween::ColorTo(Graphic& target, Color to, float duration)
{
    // All four channels are driven, alpha included, so an Alpha tween running on the same graphic
    // would write the same color.a.
    return Drive<glm::vec4>(
        target, to.vec(), duration, [](Graphic& g) { return g.color.vec(); },
        [](Graphic& g, glm::vec4 c) { g.color = Color(c); });
}

TweenHandle UiTween::FillAmount(Image& target, float to, float duration)
{
    return Drive<float>(
        target, to, duration, [](Image& i) { return i.fillAmount; },
        [](Image& i, float f) { i.fillAmount = f; });
}
} // namespace engine
