/*
 * Each time the popup is enabled, it reads the moves, minimum and time of the solve from the game
 * controller's statics, turns them into stars, texts and coins through the WinRating functions,
 * and sets up the panel. The stars appear later through delayed calls, which disabling the popup
 * cancels. A star count above the stored best updates the shared stars array and coin balance;
 * both are saved before the HUD is refreshed.
 */
#include "ui/WinPopup.h"

#include "analytics/FirebaseController.h"
#include "audio/AudioController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "play/GameController.h"
#include "progress/SaveLoad.h"
#include "ui/LevelLists.h"
#include "ui/UIController.h"
#include "ui/WinRating.h"

namespace
{
// Accepts null for an unset scene object, and leaves an object already in the wanted state
// untouched.
void SetActive(engine::GameObject* object, bool active)
{
    if (object && object->activeSelf() != active)
        object->SetActive(active);
}

// Width over height from the main camera, else from the screen; without a camera, a zero height
// gives 1, which picks the horizontal layout.
float Aspect()
{
    if (const engine::Camera* camera = engine::Camera::main())
        return camera->aspect();
    return engine::Screen::height() > 0 ? float(engine::Screen::width()) / float(engine::Screen::height())
                                        : 1.0f;
}
} // namespace

void WinPopup::OnEnable()
{
    Evaluate();
}

void WinPopup::OnDisable()
{
    // A reveal left pending could otherwise light a star in the next showing that its solve had
    // not earned.
    CancelInvokes();
}

// A second run for the same win pays nothing, since it finds its own stars stored as the best, but
// it sends the analytics event and raises completedLevels again.
void WinPopup::Evaluate()
{
    SetActive(m_TweenOutro, false);
    SetActive(m_TweenIntro, true);
    if (m_AudioController)
    {
        if (!m_BGMName.empty())
            m_AudioController->PlayBGMByName(m_BGMName);
        if (!m_SFXName.empty())
            m_AudioController->PlaySFXByNameOneShot(m_SFXName);
    }

    const float seconds = GameController::levelTimer;
    const std::optional<int> quick = WinRating::QuickSolvePercent(seconds);
    if (m_PercentText)
    {
        if (quick)
            m_PercentText->SetText(LocalisedText("win_quick_solve", {std::to_string(*quick) + "%"},
                                                 std::to_string(*quick) + "%"));
        // The parent is switched rather than the text, so that whatever else it holds disappears
        // with the figure on a slow solve.
        if (engine::GameObject* parent = m_PercentText->gameObject().parent())
            SetActive(parent, quick.has_value());
        else
            SetActive(&m_PercentText->gameObject(), quick.has_value());
    }

    GameController* game = GameController::instance();
    const Difficult diff = game ? game->currentDiff : Difficult::Easy;
    const int stage = game ? game->currentStage : 1;
    const int level = game ? game->currentLevel : 1;
    if (m_SubheadingText)
    {
        const std::string name = DifficultyCaption(int(diff));
        m_SubheadingText->SetText(
            LocalisedText("play_button_info", {name, std::to_string(stage), std::to_string(level)},
                          name + " " + std::to_string(stage) + " " + std::to_string(level)));
    }

    SetActive(m_GridLayout, false);
    SetActive(m_HorizontalLayout, false);
    SetActive(Aspect() >= kHorizontalAspect ? m_HorizontalLayout : m_GridLayout, true);

    const int moves = GameController::m_MovesTaken;
    const int minimum = GameController::m_MinimumMoves;
    // Entries with the same index belong together, and the timer list sets how many are filled.
    for (std::size_t i = 0; i < m_TimerText.size(); ++i)
    {
        if (m_TimerText[i])
            m_TimerText[i]->SetText(WinRating::FormatTime(seconds));
        if (i < m_MovesTakenText.size() && m_MovesTakenText[i])
            m_MovesTakenText[i]->SetText(std::to_string(moves));
        if (i < m_MovesParText.size() && m_MovesParText[i])
            m_MovesParText[i]->SetText(std::to_string(minimum));
    }

    for (engine::GameObject* star : m_RewardStars)
        SetActive(star, false);
    for (engine::GameObject* particles : m_ParticleContainers)
        SetActive(particles, false);
    if (m_RibbonText)
        SetActive(&m_RibbonText->gameObject(), false);

    const int stars = WinRating::StarsFor(moves, minimum);
    m_NumberOfStarsAwarded = stars;
    for (int i = 0; i < stars; ++i)
        TurnOnStars(kStarDelays[std::size_t(i)], i);

    // The keys lie in threes by star count: two stars start at index 3 and pick from 3 to 5. The
    // draw must stay within 0 to 2, since a 3 on three stars would give index 9, past the end.
    m_RibbonKey = m_RibbonTextOptions[std::size_t(3 * stars - 3 + engine::Random::Range(0, 3))];
    if (m_RibbonText)
    {
        m_RibbonText->SetText(LocalisedText(m_RibbonKey, {}, m_RibbonKey));
        SetActive(&m_RibbonText->gameObject(), true);
    }

    // The new best and its coins go to the store together, in one save, so that no stop of the
    // program can keep the coins without the stars (and pay them again on a replay).
    m_Coins = 0;
    // nextLevel serves here as the one-based number of the won level, so 1 addresses entry 0. A
    // number outside the array is logged and pays nothing.
    const int index = GameController::nextLevel - 1;
    if (index >= 0 && index < int(SaveLoad::m_LevelStarsArray.size()))
    {
        // The old best is read before it is overwritten, as both the coins and the chest total
        // depend on the difference: going from 1 star to 3 pays 20 coins and adds 2. An equal or
        // worse solve leaves the entry alone.
        const int old = WinRating::ClampStars(SaveLoad::m_LevelStarsArray[std::size_t(index)]);
        m_Coins = WinRating::CoinsFor(stars, old);
        if (m_Coins > 0)
        {
            if (game)
                game->m_LootChestStarTotal += stars - old;
            SaveLoad::m_LevelStarsArray[std::size_t(index)] = stars;
            SaveLoad::SetCurrency(SaveLoad::Currency() + m_Coins);
        }
    }
    else
        engine::Log::Error("[WinPopup] no stars entry for level " +
                           std::to_string(GameController::nextLevel));
    for (engine::Text* text : m_RewardValueText)
        if (text)
            text->SetText("+" + std::to_string(m_Coins));

    FirebaseController::GALogEvent("level_end", {{"difficulty", std::string(DifficultName(diff))},
                                                 {"stage", std::to_string(stage)},
                                                 {"level", std::to_string(level)},
                                                 {"stars_earned", std::to_string(stars)}});
    ++SaveLoad::completedLevels;
    SaveLoad::SaveStars(false);
    SaveLoad::SaveCurrency(false);
    engine::PlayerPrefs::Save();
    engine::Log::Info("WinPopup: " + std::to_string(stars) + " stars, " + std::to_string(m_Coins) +
                      " coins, " + std::to_string(moves) + "/" + std::to_string(minimum) + " moves, time " +
                      WinRating::FormatTime(seconds));
    // Comes after the payment so that the HUD shows the new coin balance.
    if (UIController* ui = UIController::instance())
        ui->UpdateHUDValues(false);
}

// starNumber counts from 0. An unset star is harmless, because the null check happens when the
// delayed call runs.
void WinPopup::TurnOnStars(float delay, int starNumber)
{
    engine::GameObject* star = m_RewardStars[std::size_t(starNumber)];
    Invoke([star] { SetActive(star, true); }, delay);
}
