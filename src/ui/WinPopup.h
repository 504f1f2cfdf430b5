#pragma once
// The panel shown when a level is won: stars for the moves against the minimum, the time, the
// moves and the minimum, the quick-solve figure, a praise ribbon, and the coins paid for stars
// above the level's best. The new best and the coins are written in one save.

#include "engine/core/Component.h"

#include <array>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
class Text;
} // namespace engine
class AudioController;

class WinPopup : public engine::Behaviour
{
public:
    static inline const std::array<const char*, 9> m_RibbonTextOptions = {
        "one_star_praise_a",   "one_star_praise_b",   "one_star_praise_c",
        "two_star_praise_a",   "two_star_praise_b",   "two_star_praise_c",
        "three_star_praise_a", "three_star_praise_b", "three_star_praise_c"};
    // Seconds after the popup is shown at which each star appears.
    static constexpr std::array<float, 3> kStarDelays{1.5f, 2.0f, 2.5f};
    // Screens at least this wide (width / height) use the horizontal layout.
    static constexpr float kHorizontalAspect = 0.666f;

    AudioController* m_AudioController = nullptr;
    std::string m_BGMName;
    std::string m_SFXName;
    std::array<engine::GameObject*, 3> m_RewardStars{};
    std::vector<engine::GameObject*> m_ParticleContainers;
    std::vector<engine::Text*> m_TimerText;
    std::vector<engine::Text*> m_MovesTakenText;
    std::vector<engine::Text*> m_MovesParText;
    engine::Text* m_PercentText = nullptr;
    engine::Text* m_RibbonText = nullptr;
    std::vector<engine::Text*> m_RewardValueText;
    engine::Text* m_SubheadingText = nullptr;
    engine::GameObject* m_GridLayout = nullptr;
    engine::GameObject* m_HorizontalLayout = nullptr;
    engine::GameObject* m_TweenIntro = nullptr;
    engine::GameObject* m_TweenOutro = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    int m_NumberOfStarsAwarded = 0;
    // What the last showing paid and chose, for the checks of a run.
    int coinsPaid() const { return m_Coins; }
    const std::string& ribbonKey() const { return m_RibbonKey; }

    // The evaluation of a win (what showing the popup runs).
    void Evaluate();

private:
    void TurnOnStars(float delay, int starNumber);

    int m_Coins = 0;
    std::string m_RibbonKey;
};
