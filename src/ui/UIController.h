#pragma once
// The screen controller of the main scene: the menu canvas with its sliding screens, the game
// canvas with the HUD, the end-game canvas with the win popup, and the full-screen fade that
// every change between them goes through. It builds the level lists, switches the canvases when
// a level starts or is won, and leads back home, to the next level or to a replay. The boost
// buttons' side of the hint boosts (the three click handlers, the token they spend, and the rules
// that enable and disable the buttons) lives here too.
//
// Navigation is single-file: a slide asked for while one runs is ignored, and while the fade
// overlay is shown it catches every tap, so a double tap can never start two loads.

#include "common/Globals.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Color.h"
#include "engine/tween/Tween.h"
#include "shell/Singleton.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine
{
class Button;
class CanvasScaler;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
} // namespace engine
class DifficultButton;
class ErrorPopup;
class LevelButtonScript;
class NotificationController;
class ScrollviewController;
class ShopMenu;
class SkinManager;
class StartScreenUI;

class UIController : public Singleton<UIController>
{
public:
    // Seconds of a screen slide and of a fade to black; a fade from black takes kFadeOutTime.
    static constexpr float _screenMoveTime = 0.4f;
    static constexpr float kFadeOutTime = 1.0f;
    // Seconds from hiding the difficulty entries to the start of their reveal.
    static constexpr float kRevealDelay = 0.25f;
    // Menu screens: the home screen, then the difficulty, stage and level lists.
    static constexpr int kHomeScreen = 0;
    static constexpr int kDifficultyScreen = 1;
    static constexpr int kStageScreen = 2;
    static constexpr int kLevelScreen = 3;

    // The boost being granted.
    static inline HintTypes m_HintType = HintTypes::Solve;
    // True when the current boost was paid with a stored token, so that it can be given back.
    static inline bool m_HintUsesUpdated = false;
    // True while a rewarded video watched for coins is pending, and the coins it pays.
    static inline bool m_BuyCurrencyViaAdClicked = false;
    static inline int m_BuyCurrencyViaAdAmount = 50;

    // --- scene settings (missing ones are skipped) -----------------------------------------
    engine::GameObject* menuCanvas = nullptr;
    engine::RectTransform* logo = nullptr;
    // The full-screen overlay: shown (and catching taps) while a fade runs or the screen is dark.
    engine::Image* fadeImage = nullptr;
    std::vector<engine::RectTransform*> screens;
    engine::GameObject* _gameCanvas = nullptr;
    engine::GameObject* _endGameCanvas = nullptr;
    // The age form, the consent dialog and the menu control that withdraws consent.
    engine::GameObject* _neutralAgePanel = nullptr;
    engine::GameObject* _consentCanvas = nullptr;
    engine::GameObject* _withdrawConsentButton = nullptr;
    // The board's object, scaled to the screen shape, and the skin (backdrop) it is dressed in.
    engine::GameObject* m_Board = nullptr;
    SkinManager* skinManager = nullptr;
    // The home screen's backdrop, the largest picture of the menu: its texture is let go while a
    // level shows and made again on the way back home, during the fade to black.
    std::shared_ptr<engine::Sprite> m_MenuBackdrop;
    StartScreenUI* startScreen = nullptr;
    ErrorPopup* _errorPopup = nullptr;
    // The canvases whose width-or-height match follows the screen shape through the curve.
    std::vector<engine::CanvasScaler*> m_CanvasScalers;
    engine::AnimationCurve m_CanvasScaleCurve;
    // true: the home screen leads to the list-style level select (the screens from index 1
    // on); false: to the paged level select.
    bool m_UseLegacyLevelSelect = true;
    // The home-screen buttons of the two level selects; one of them is shown, by the style.
    engine::GameObject* m_NewLevelSelectButton = nullptr;
    engine::GameObject* m_OldLevelSelectButton = nullptr;
    // The paged level select's object and its scroller.
    engine::GameObject* m_NewLevelSelectCanvas = nullptr;
    ScrollviewController* m_LevelSelectPages = nullptr;
    // The shop, opened by ShowShop.
    ShopMenu* _shopCanvas = nullptr;

    // The HUD.
    engine::Text* m_LevelText = nullptr;
    engine::Text* m_StageText = nullptr;
    engine::Text* m_MovesValueText = nullptr;
    engine::Text* m_CurrencyValueText = nullptr;
    // The move limits for three, two and one star.
    std::array<engine::Text*, 3> m_StarThresholdText{};

    // The level lists: their containers, and the makers of one entry (the scene's templates).
    engine::RectTransform* difficultList = nullptr;
    engine::RectTransform* stageList = nullptr;
    engine::RectTransform* levelsList = nullptr;
    // The titles of the stage and the level list.
    engine::Text* m_StageListTitle = nullptr;
    engine::Text* m_LevelListTitle = nullptr;
    // Make one difficulty entry, stage entry or level tile under the container; `difficulty`
    // picks its colour.
    std::function<DifficultButton*(engine::RectTransform& list, int difficulty)> difficultButton;
    std::function<DifficultButton*(engine::RectTransform& list, int difficulty)> stageButton;
    std::function<LevelButtonScript*(engine::RectTransform& list, int difficulty)> levelButton;

    // Each boost's button, the text that shows its stock and the object laid over the button that
    // leads to the shop when the stock is empty.
    engine::Button* hintButton = nullptr;
    engine::Text* solverUseCounterText = nullptr;
    engine::GameObject* m_HintShopButton = nullptr;
    engine::Button* m_HighlightButton = nullptr;
    engine::Text* m_HighlightUseCounterText = nullptr;
    engine::GameObject* m_HighlightShopButton = nullptr;
    engine::Button* m_RemoveButton = nullptr;
    engine::Text* m_RemoveUseCounterText = nullptr;
    engine::GameObject* m_RemoveShopButton = nullptr;

    // --- run-time state ---------------------------------------------------------------------
    engine::RectTransform* currentScreen = nullptr;
    float _panelWidth = -1.0f;

    // Injection method: the reminder notifications, scheduled when the application is paused.
    void Construct(NotificationController& notificationController);

    void Awake() override;
    // The start-up of the interface: board and canvas scale, canvases, logo pulse, menu
    // positions, first boost grants, the difficulty list.
    void Start() override;
    void OnDestroy() override;
    // Follows a change of the screen's size: canvas match, board scale, menu positions.
    void LateUpdate() override;
    // Leaving the game (paused) schedules the reminder; coming back does nothing.
    void OnApplicationPause(bool paused) override;
    // Enables, never disables, the buttons whose boost is available while no boost runs.
    void FixedUpdate() override;

    // Slides forward / back from the current screen; ignored (false) while a slide runs.
    bool NextScreen(engine::RectTransform* screen);
    bool BackScreen(engine::RectTransform* screen);
    // Fades to black, then runs `action`. Ignored (false) while an earlier fade to black has not
    // reached its end, so the action of a double tap runs once.
    bool FadeIn(std::function<void()> action = {});
    void FadeOut();
    // From the game or the win popup back to the menu.
    void BackHome(bool fromGameScreen = false);
    // Leave the win popup for the next level, or play the same level again.
    void NextLevel();
    void ReplayLevel();
    // The start-up age and consent decision: the age form while no age is stored; otherwise the
    // withdraw control for players over 12, who also get the consent dialog (or, with a known
    // answer, have it applied at once).
    void ShowNeutralAgePanel();
    // The consent dialog when no answer is known or `requested`; else the known answer is applied.
    void ShowConsentDialog(bool requested);
    void HideConsentDialog();

    // Opens the shop, remembering `from` as its origin (which picks the tab it opens on).
    void ShowShop(const std::string& from);
    // Brings the paged level select in over the home screen (its entry sequence), or sends it
    // away (its exit sequence, which hides it at the end).
    void ShowLevelSelect(bool show);
    // The error popup with body `reason` and title `heading`.
    void ShowError(const std::string& reason, const std::string& heading);
    // The home screen in view, every other screen off to the right.
    void RefreshMenuCanvas();

    void FillDifficultList();
    void FillStageList(int diff);
    void FillLevelsList(int diff, int stage);
    // Hides the entries of the list at once and reveals them one by one from a quarter second on.
    void ShowEffectDifficultLevel(engine::RectTransform* list);

    void HintButtonClick();
    void HighlightHintButtonClick();
    void RemoveHintButtonClick();
    // Grants the boost in m_HintType at once, without spending a token.
    void HintActivate();
    // true: each button interactable when its boost is available; false: all three disabled.
    void SetBoostInteractState(bool state);
    // Refreshes the three counters and shop buttons.
    void UpdateHintButtonInteractability();
    void RewardedVideoClosed();
    // The move counter ("0" at the start of a level, else the moves taken) and the coin balance.
    void UpdateHUDValues(bool startup);

    bool boostIsActive() const { return m_BoostIsActive; }
    bool isSliding() const { return m_Sliding; }
    // True while the overlay is shown: during a fade, or dark between the two halves.
    bool isFaded() const;

private:
    void MoveScreen(engine::RectTransform* current, engine::RectTransform* next, bool back);
    void OnStartGame(Difficult diff, int stage, int level, bool solved);
    void OnStopGame(Difficult diff, int stage, int level, int moves);
    // A level tile of the paged select: the level in its skin, uncovered by the select's exit.
    void OnLevelChosen(Difficult diff, int stage, int level);
    // Menu shown, game canvas and skin hidden; or the other way round.
    void ShowMenu(bool menu);
    void ApplyScreenShape();
    void PlaceScreens();
    void ClearList(engine::RectTransform* list);
    // One click handler: the boost's type, its counter key and its analytics token.
    void UseBoost(HintTypes type, const char* prefsKey, const char* token);
    void UpdateAnyHintButtonInteractability(const char* prefsKey, engine::Button* boostButton,
                                            engine::Text* hintCounterText, engine::GameObject* shopButton);
    // The ad manager has a rewarded video ready or the stock under prefsKey is above 0.
    static bool BoostAvailable(const char* prefsKey);
    std::array<std::pair<engine::Button*, const char*>, 3> ButtonsAndKeys() const;

    bool m_BoostIsActive = false;
    bool m_Sliding = false;
    bool m_FadingIn = false;
    std::array<int, 2> m_ScreenSize{0, 0};
    engine::RectTransform* difficultLevel = nullptr;
    NotificationController* _notificationController = nullptr;
    engine::TimerHandle m_RevealTimer;
    engine::Subscription m_RewardedLoadedSubscription;
    engine::Subscription m_LevelStartSubscription;
    engine::Subscription m_LevelCompleteSubscription;
    engine::Subscription m_LevelChosenSubscription;
};
