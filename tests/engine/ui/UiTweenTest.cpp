/*
 * Runs position and opacity tweens frame by frame and checks them halfway, past their end and
 * after a cancel.
 */
#include "engine/ui/UiTween.h"
#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;

using UiTweenTest = UiFixture;

TEST_F(UiTweenTest, SlidesAndFadesReachTheirTargetsAndStopWithTheirObject)
{
    GameObject& screen = Element(*canvasObject, "Screen", {0, 0}, {1080, 1920});
    RectTransform& rt = RectOf(screen);
    CanvasGroup& group = screen.AddComponent<CanvasGroup>();
    Image& fade = Panel(*canvasObject, "Fade", {0, 0}, {10, 10});
    fade.color = Color(0, 0, 0, 0);

    UiTween::AnchoredX(rt, -1080, 0.4f).SetEase(EaseType::linear);
    UiTween::Alpha(group, 0.0f, 0.4f).SetEase(EaseType::linear);
    UiTween::Alpha(fade, 1.0f, 0.4f).SetEase(EaseType::linear);
    for (int i = 0; i < 12; ++i)
        Frame(); // 0.2 s
    // 12 of the 24 frames in 0.4 s, so linear easing is halfway. One frame moves the slide 45
    // units, so a tolerance of 20 leaves no room to lag by a frame.
    EXPECT_NEAR(rt.anchoredPosition().x, -540, 20);
    EXPECT_NEAR(group.alpha, 0.5f, 0.05f);
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_FLOAT_EQ(rt.anchoredPosition().x, -1080);
    EXPECT_FLOAT_EQ(rt.anchoredPosition().y, 0) << "a slide along x leaves y alone";
    EXPECT_FLOAT_EQ(group.alpha, 0.0f);
    EXPECT_FLOAT_EQ(fade.color.a, 1.0f);
    EXPECT_FLOAT_EQ(fade.color.r, 0.0f);

    // Cancelling by object stops the element's tweens where they are.
    UiTween::AnchoredPosition(rt, {0, 300}, 1.0f);
    Frame();
    // The count is 1 because the earlier slide and fade on this object have finished and no longer
    // count.
    EXPECT_EQ(Tween::Cancel(screen), 1);
    const glm::vec2 stopped = rt.anchoredPosition();
    Frame();
    EXPECT_EQ(rt.anchoredPosition(), stopped);
}
