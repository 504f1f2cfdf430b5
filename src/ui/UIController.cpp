/*
 * Runs the screens around the puzzle: the sliding menu lists, the game HUD, the end screen, the
 * shop and the level select. Awake and Start subscribe to level, advert and level select events,
 * and the handlers then swap canvases, usually inside a FadeIn action so the change happens in the
 * dark before FadeOut. Two flags guard this flow: m_Sliding blocks a second slide and m_FadingIn
 * refuses a second fade. The boost buttons follow a path of their own, from UseBoost to
 * GameController::AfterRewardedFinish, with the stored uses and m_BoostIsActive helping to decide
 * when they can be pressed.
 */
#include "ui/UIController.h"

#include "ads/AdsManager.h"
#include "analytics/AnalyticsController.h"
#include "analytics/EngagementController.h"
#include "analytics/FirebaseController.h"
#include "audio/AudioController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTween.h"
#include "localisation/LocalizationController.h"
#include "notifications/NotificationController.h"
#include "play/GameController.h"
#include "progress/BoostCounters.h"
#include "progress/PuzzlesLoader.h"
#include "progress/SaveLoad.h"
#include "progress/SkinManager.h"
#include "ui/LevelLists.h"
#include "ui/Popups.h"
#include "ui/ScrollviewController.h"
#include "ui/ShopMenu.h"
#include "ui/WinRating.h"

#include <algorithm>
#include <cctype>

namespace
{
constexpr float kLogoPulseSeconds = 1.5f;
constexpr float kLogoPulseScale = 1.06f;
constexpr int kStages = 40;
// The player's age as confirmed on the age form.
constexpr const char* kStoredAgeKey = "StoredAge";
constexpr int kLevels = 100;
constexpr std::array<const char*, 6> kDifficultyKeys{"difficulty_easy",    "difficulty_normal",
                                                     "difficulty_hard",    "difficulty_super",
                                                     "difficulty_special", "difficulty_god"};

void SetText(engine::Text* text, const std::string& value)
{
    if (text)
        text->SetText(value);
}

void SetActive(engine::GameObject* object, bool active)
{
    if (object && object->activeSelf() != active)
        object->SetActive(active);
}

// Width over height, so a 1080 by 1920 screen gives 0.5625. The screen size stands in when there
// is no main camera, and a zero height gives 1 instead of a division by zero.
float CameraAspect()
{
    if (const engine::Camera* camera = engine::Camera::main())
        return camera->aspect();
    return engine::Screen::height() > 0 ? float(engine::Screen::width()) / float(engine::Screen::height())
                                        : 1.0f;
}
} // namespace

// Gives the localised caption, with the upper-cased built-in name as fallback. An index outside 0
// to 5 skips localisation and takes the nearest name: 7 gives the name of 5, and -1 the name of 0.
std::string DifficultyCaption(int difficulty)
{
    const std::string fallback = std::string(DifficultName(Difficult(std::clamp(difficulty, 0, 5))));
    std::string upper;
    for (char c : fallback)
        upper += char(std::toupper(static_cast<unsigned char>(c)));
    if (difficulty < 0 || difficulty >= int(kDifficultyKeys.size()))
        return upper;
    return LocalisedText(kDifficultyKeys[std::size_t(difficulty)], {}, upper);
}

void UIController::Construct(NotificationController& notificationController)
{
    _notificationController = &notificationController;
}

void UIController::Awake()
{
    // Aspects beyond the curve's first or last key take that key's value.
    m_CanvasScaleCurve.preWrapMode = engine::WrapMode::Clamp;
    m_CanvasScaleCurve.postWrapMode = engine::WrapMode::Clamp;
    // LevelStart is static and needs no controller instance, so it is subscribed here already and
    // a level opened before Start still reaches OnStartGame.
    m_LevelStartSubscription = GameController::LevelStart.Subscribe(
        [this](Difficult d, int s, int l, bool solved) { OnStartGame(d, s, l, solved); });
    engine::Log::Info("UI CONTROLLER START: Aspect Ratio = " + std::to_string(CameraAspect()));
}

void UIController::Start()
{
    if (AdsManager* ads = AdsManager::instance())
        m_RewardedLoadedSubscription =
            ads->RewardedVideoLoadedEvent.Subscribe([this](bool) { SetBoostInteractState(true); });
    if (GameController* game = GameController::instance())
        m_LevelCompleteSubscription = game->LevelComplete.Subscribe(
            [this](Difficult d, int s, int l, int moves) { OnStopGame(d, s, l, moves); });
    ApplyScreenShape();
    // A level opened before the interface started (the command line's) keeps the game canvas.
    const bool playing = m_Board && m_Board->activeSelf();
    ShowMenu(!playing);
    ShowNeutralAgePanel();
    // The menu's width is known once its canvas is laid out, which the interface does after the
    // late update: laid out now, the screens off to the side are beside the home screen in the
    // first frame drawn, not over it.
    engine::Canvas::ForceUpdateCanvases();
    // Runs before RefreshMenuCanvas because that call places the screens by _panelWidth, which is
    // set here.
    PlaceScreens();
    RefreshMenuCanvas();
    BoostCounters::GrantFirstBoosts();
    FillDifficultList();
    // Starts at 1 because screens[0] is the home screen, which stays in use with either kind of
    // level select.
    for (std::size_t i = 1; i < screens.size(); ++i)
        if (screens[i])
            SetActive(&screens[i]->gameObject(), m_UseLegacyLevelSelect);
    SetActive(m_OldLevelSelectButton, m_UseLegacyLevelSelect);
    SetActive(m_NewLevelSelectButton, !m_UseLegacyLevelSelect);
    if (m_LevelSelectPages)
        m_LevelChosenSubscription = m_LevelSelectPages->OnLevelChosen.Subscribe(
            [this](Difficult d, int s, int l) { OnLevelChosen(d, s, l); });
    NotificationController::init();
}

void UIController::OnApplicationPause(bool paused)
{
    if (paused && _notificationController)
        _notificationController->CreateNotification(false);
}

// Decides the startup order of the two forms. With no stored age only the age panel opens. A
// stored age of 12 hides the withdraw button and stops there, while 13 shows it and goes on to
// ShowConsentDialog.
void UIController::ShowNeutralAgePanel()
{
    engine::Log::Info("ShowNeutralAgePanel()");
    if (!engine::PlayerPrefs::HasKey(kStoredAgeKey))
    {
        SetActive(_neutralAgePanel, true);
        return;
    }
    engine::Log::Info("HasKey(\"StoredAge\")");
    const bool adult = engine::PlayerPrefs::GetInt(kStoredAgeKey) > 12;
    SetActive(_withdrawConsentButton, adult);
    if (adult)
        ShowConsentDialog(false);
}

// Opens the form when no answer is stored or when the caller sets requested; otherwise the stored
// answer goes straight to the ads manager, where 1 is passed on as true and other values as false.
void UIController::ShowConsentDialog(bool requested)
{
    if (!engine::PlayerPrefs::HasKey(AdsManager::kKnownConsentKey) || requested)
    {
        SetActive(_consentCanvas, true);
        return;
    }
    if (AdsManager* ads = AdsManager::instance())
        ads->DoConsent(engine::PlayerPrefs::GetInt(AdsManager::kKnownConsentKey) == 1);
}

void UIController::HideConsentDialog()
{
    SetActive(_consentCanvas, false);
}

// The callbacks capture this object, and LevelStart is static and can outlive it, so the
// subscriptions have to end here.
void UIController::OnDestroy()
{
    m_RewardedLoadedSubscription.Reset();
    m_LevelStartSubscription.Reset();
    m_LevelCompleteSubscription.Reset();
    m_LevelChosenSubscription.Reset();
}

void UIController::LateUpdate()
{
    // Polls for a new screen size. PlaceScreens still runs each frame, since the canvas width can
    // settle later than the screen size; it returns early while the width is unchanged.
    if (m_ScreenSize[0] != engine::Screen::width() || m_ScreenSize[1] != engine::Screen::height())
        ApplyScreenShape();
    PlaceScreens();
}

void UIController::PlaceScreens()
{
    // The menu width follows the canvas (known once its scaler has run); the screens off to the
    // side move with it.
    if (!menuCanvas)
        return;
    auto* rect = menuCanvas->GetComponent<engine::RectTransform>();
    const float width = rect ? rect->rect().width : 0.0f;
    if (width <= 0.0f || width == _panelWidth)
        return;
    _panelWidth = width;
    // During a slide only the new width is stored, because the running tweens own the screen
    // positions.
    if (m_Sliding)
        return;
    // The current screen sits at 0 and the others wait one panel width to the right.
    for (engine::RectTransform* screen : screens)
        if (screen)
            screen->SetAnchoredPosition({screen == currentScreen ? 0.0f : _panelWidth, 0.0f});
}

void UIController::ApplyScreenShape()
{
    m_ScreenSize = {engine::Screen::width(), engine::Screen::height()};
    const float aspect = CameraAspect();
    if (!m_CanvasScaleCurve.empty())
        for (engine::CanvasScaler* scaler : m_CanvasScalers)
            if (scaler)
                scaler->matchWidthOrHeight = m_CanvasScaleCurve.Evaluate(aspect);
    if (m_Board)
    {
        const float s = SkinManager::BoardScale(float(m_ScreenSize[0]), float(m_ScreenSize[1]));
        m_Board->transform().localScale = glm::vec3(s, s, s);
    }
    PlaceScreens();
}

// Switches between menu and game as a pair, so one canvas is on while the other is off, and the
// skin canvas follows the game.
void UIController::ShowMenu(bool menu)
{
    SetActive(menuCanvas, menu);
    // The logo pulses for as long as the home screen shows. Its endless tween would otherwise
    // keep the frame loop drawing a level that does not change.
    if (logo && menu && !engine::Tween::IsTweening(logo->gameObject()))
        engine::Tween::Scale(logo->gameObject(), glm::vec3(kLogoPulseScale, kLogoPulseScale, 1.0f),
                             kLogoPulseSeconds)
            .SetEase(engine::EaseType::easeOutBounce)
            .SetLoops(-1, engine::LoopType::PingPong);
    else if (logo && !menu && engine::Tween::Cancel(logo->gameObject()) > 0)
        logo->gameObject().transform().localScale = glm::vec3(1.0f);
    // Lets the renderers release the backdrop while a level shows; BackHome prepares it again.
    if (!menu && m_MenuBackdrop)
        engine::Renderer::ForgetEverywhere(m_MenuBackdrop.get());
    SetActive(_gameCanvas, !menu);
    if (skinManager)
    {
        if (menu)
            skinManager->hideCanvas();
        else
            skinManager->showCanvas();
    }
}

void UIController::RefreshMenuCanvas()
{
    if (screens.empty())
        return;
    currentScreen = screens[0];
    for (engine::RectTransform* screen : screens)
        if (screen)
            screen->SetAnchoredPosition({screen == currentScreen ? 0.0f : _panelWidth, 0.0f});
    if (startScreen)
        startScreen->updateButtons();
}

// Refuses a missing screen, the current one and a request made during a slide; the caller learns
// from false that nothing moved.
bool UIController::NextScreen(engine::RectTransform* screen)
{
    if (m_Sliding || !screen || screen == currentScreen)
        return false;
    MoveScreen(currentScreen, screen, false);
    return true;
}

bool UIController::BackScreen(engine::RectTransform* screen)
{
    if (m_Sliding || !screen || screen == currentScreen)
        return false;
    MoveScreen(currentScreen, screen, true);
    return true;
}

// Slides two screens together by one panel width. With a width of 1000, going forward starts the
// next screen at 1000 and sends the current one to -1000; going back starts it at -1000 and sends
// the current one to 1000.
void UIController::MoveScreen(engine::RectTransform* current, engine::RectTransform* next, bool back)
{
    const float d = back ? 1.0f : -1.0f;
    m_Sliding = true;
    next->SetAnchoredPosition({-d * _panelWidth, 0.0f});
    if (current)
        engine::UiTween::AnchoredX(*current, d * _panelWidth, _screenMoveTime)
            .SetEase(engine::EaseType::linear);
    engine::UiTween::AnchoredX(*next, 0.0f, _screenMoveTime)
        .SetEase(engine::EaseType::linear)
        .OnComplete(
            [this, next]
            {
                currentScreen = next;
                m_Sliding = false;
            });
}

bool UIController::isFaded() const
{
    return fadeImage && fadeImage->gameObject().activeSelf();
}

// Darkens the screen, then runs the action. False means a fade in was already running and the
// action was dropped, not queued. Without a fade image the action runs at once, before the call
// returns.
bool UIController::FadeIn(std::function<void()> action)
{
    if (m_FadingIn)
        return false;
    if (!fadeImage)
    {
        if (action)
            action();
        return true;
    }
    engine::GameObject& overlay = fadeImage->gameObject();
    // A fade from black still running must not switch the overlay off under this one.
    engine::Tween::Cancel(overlay);
    overlay.SetActive(true);
    m_FadingIn = true;
    engine::UiTween::Alpha(*fadeImage, 1.0f, _screenMoveTime)
        .SetEase(engine::EaseType::linear)
        .SetUseRealTime()
        .OnComplete(
            [this, action = std::move(action)]
            {
                // Cleared before the action runs, so the action may itself start another fade.
                m_FadingIn = false;
                if (action)
                    action();
            });
    return true;
}

// Lightens the screen and then switches the overlay off, which also makes isFaded false and lets
// the list buttons and level select respond again.
void UIController::FadeOut()
{
    if (!fadeImage)
        return;
    engine::GameObject& overlay = fadeImage->gameObject();
    // Nothing to fade from when the screen is not dark (a level opened from the command line).
    if (!overlay.activeSelf())
        return;
    engine::Tween::Cancel(overlay);
    // A fade in cut short by the cancel above never reaches its own reset, and a flag left set
    // would make FadeIn refuse from then on.
    m_FadingIn = false;
    engine::UiTween::Alpha(*fadeImage, 0.0f, kFadeOutTime)
        .SetEase(engine::EaseType::linear)
        .SetUseRealTime()
        .OnComplete([&overlay] { overlay.SetActive(false); });
}

// Handles LevelStart. The labels and counters are filled before FadeOut, so a dark screen does not
// lift on the values of the previous level.
void UIController::OnStartGame(Difficult diff, int stage, int level, bool /*solved*/)
{
    ShowMenu(false);
    SetText(m_LevelText,
            LocalisedText("game_level_heading", {std::to_string(level)}, "LEVEL " + std::to_string(level)));
    const std::string diffName = DifficultyCaption(int(diff));
    SetText(m_StageText, LocalisedText("game_stage_heading", {diffName, std::to_string(stage)},
                                       diffName + " " + std::to_string(stage)));
    const PuzzlesLoader::Puzzle* record =
        PuzzlesLoader::TryGetPuzzle(GameController::GetBoardNumber(diff, stage, level), nullptr);
    const std::array<std::string, 3> labels = WinRating::ThresholdLabels(record ? record->minmove : 0);
    for (std::size_t i = 0; i < labels.size(); ++i)
        SetText(m_StarThresholdText[i], labels[i]);
    UpdateHUDValues(true);
    FadeOut();
    UpdateHintButtonInteractability();
}

// The end screen replaces the game only once the screen is dark, and FadeOut inside the action
// brings the light back.
void UIController::OnStopGame(Difficult, int, int, int)
{
    FadeIn(
        [this]
        {
            SetActive(_gameCanvas, false);
            if (skinManager)
                skinManager->hideCanvas();
            SetActive(_endGameCanvas, true);
            EngagementController::LevelCompleted();
            FadeOut();
        });
}

// The level changes inside the fade action, so a second press while the screen darkens is dropped
// by FadeIn and cannot skip a level.
void UIController::NextLevel()
{
    FadeIn(
        [this]
        {
            SetActive(_endGameCanvas, false);
            if (GameController* game = GameController::instance())
                game->NextLevel();
            ShowMenu(false);
            FadeOut();
        });
}

void UIController::ReplayLevel()
{
    FadeIn(
        [this]
        {
            SetActive(_endGameCanvas, false);
            if (GameController* game = GameController::instance())
                game->ReplayLevel();
            ShowMenu(false);
            FadeOut();
        });
}

void UIController::ShowShop(const std::string& from)
{
    ShopMenu::s_Origin = from;
    if (_shopCanvas)
        _shopCanvas->Show(from);
    else
        engine::Log::Error("[UIController] no shop to show (from " + from + ")");
}

void UIController::ShowLevelSelect(bool show)
{
    if (!m_NewLevelSelectCanvas)
        return;
    if (show)
    {
        // Opening is refused while menus slide, while the fade overlay is on and when the select
        // is already showing, so the intro does not restart.
        if (m_Sliding || isFaded() || m_NewLevelSelectCanvas->activeSelf())
            return;
        SetActive(m_NewLevelSelectCanvas, true);
        if (m_LevelSelectPages)
            m_LevelSelectPages->ActivateIntro();
        return;
    }
    // The exit sequence hides the select when it ends; without one it goes at once.
    if (m_LevelSelectPages && m_LevelSelectPages->m_TweenOutro && m_NewLevelSelectCanvas->activeInHierarchy())
    {
        if (!m_LevelSelectPages->Leaving())
            m_LevelSelectPages->ActivateOutro();
        return;
    }
    SetActive(m_NewLevelSelectCanvas, false);
}

void UIController::OnLevelChosen(Difficult diff, int stage, int level)
{
    if (m_Sliding || isFaded())
        return;
    if (AudioController* audio = AudioController::instance())
        audio->PlaySFXByName("start_game");
    // No fade: the level is laid out at once under the select, whose exit sequence uncovers it
    // and hides the select at its end. Home brings the select back while the play lasts.
    GameController* game = GameController::instance();
    if (!game)
        return;
    // The level is recorded and the skin changed before LoadLevel, so the board is laid out with
    // both in place.
    game->m_CurrentLevel = {int(diff), stage, level};
    if (SkinManager* skins = skinManager ? skinManager : game->skinManager)
        skins->changeSkin(int(diff));
    game->LoadLevel(diff, stage, level, false);
    if (!m_LevelSelectPages || !m_LevelSelectPages->m_TweenOutro)
        SetActive(m_NewLevelSelectCanvas, false);
}

void UIController::BackHome(bool /*fromGameScreen*/)
{
    // The backdrop let go when the level showed is made again while the screen darkens, at the
    // size it was drawn at, so the home screen's first frame has it ready.
    if (m_MenuBackdrop && !m_FadingIn && m_MenuBackdrop->lastRaster().x > 0 &&
        !m_MenuBackdrop->HasPrepared() && !engine::Renderer::HasAnywhere(m_MenuBackdrop.get()))
        m_MenuBackdrop->Prepare(m_MenuBackdrop->lastRaster(), 4);
    FadeIn(
        [this]
        {
            // Refilled in the dark so the list shows the progress made since it was last built.
            // The stage and level lists need no refill, as a tap on their parent entry rebuilds
            // them.
            FillDifficultList();
            // Play begun on a page of the paged select comes back to it, placed at once.
            const bool pages = ScrollviewController::m_StartFromLevelSelect && m_NewLevelSelectCanvas;
            SetActive(m_NewLevelSelectCanvas, pages);
            if (pages && m_LevelSelectPages)
            {
                m_LevelSelectPages->ActivateImmediate();
                engine::Log::Info("[UIController] back to the paged level select on " +
                                  std::string(DifficultName(m_LevelSelectPages->m_Difficulty)) + " stage " +
                                  std::to_string(m_LevelSelectPages->m_StageNumber));
            }
            SetActive(_endGameCanvas, false);
            if (m_Board)
                m_Board->SetActive(false);
            if (GameController* game = GameController::instance())
                if (game->m_AudioController)
                    game->m_AudioController->BackHome();
            // The menu returns on its home screen, even if play began from one of the sliding
            // lists.
            ShowMenu(true);
            RefreshMenuCanvas();
            FadeOut();
        });
}

void UIController::ShowError(const std::string& reason, const std::string& heading)
{
    if (_errorPopup)
        _errorPopup->ShowError(reason, heading);
    else
        engine::Log::Error("[UIController] no error popup to show: " + heading + ": " + reason);
}

void UIController::ClearList(engine::RectTransform* list)
{
    if (!list)
        return;
    for (engine::GameObject* child : list->gameObject().children())
        engine::Destroy(*child);
    list->SetAnchoredPosition({0.0f, 0.0f});
}

// Builds one entry for each of the six difficulties. The builder callback may return nothing, and
// that entry is then skipped. Taps lead on through FillStageList and FillLevelsList, and those
// lists are filled just before their screens slide in.
void UIController::FillDifficultList()
{
    if (!difficultList || !difficultButton)
        return;
    ClearList(difficultList);
    for (int d = 0; d < 6; ++d)
    {
        DifficultButton* entry = difficultButton(*difficultList, d);
        if (!entry)
            continue;
        entry->Initialize(DifficultyCaption(d), SaveLoad::GetDifficultProgress(d), kStages);
        if (entry->button)
            entry->button->onClick.AddListener(
                [this, d]
                {
                    if (m_Sliding || isFaded())
                        return;
                    if (GameController* game = GameController::instance())
                        if (game->m_AudioController)
                            game->m_AudioController->PlaySFXByName("start_game");
                    FillStageList(d);
                    if (screens.size() > std::size_t(kStageScreen))
                        NextScreen(screens[kStageScreen]);
                    if (d == int(Difficult::Easy))
                        FirebaseController::GALogEvent("EasySelect");
                });
    }
}

// Hides the list content at once and reveals it after kRevealDelay. A new call cancels the waiting
// timer, so only the latest list is revealed.
void UIController::ShowEffectDifficultLevel(engine::RectTransform* list)
{
    if (!list)
        return;
    auto* effect = list->gameObject().GetComponent<EffectListButton>();
    if (!effect)
        return;
    difficultLevel = list;
    effect->HideAllContent();
    m_RevealTimer.Cancel();
    m_RevealTimer = Invoke(
        [this]
        {
            // Looked up again when the timer fires, since difficultLevel may have been changed or
            // cleared while it waited.
            if (difficultLevel)
                if (auto* reveal = difficultLevel->gameObject().GetComponent<EffectListButton>())
                    reveal->PlayEffect();
        },
        kRevealDelay);
}

void UIController::FillStageList(int diff)
{
    if (!stageList || !stageButton)
        return;
    ClearList(stageList);
    SetText(m_StageListTitle, DifficultyCaption(diff));
    const std::string word = LocalisedText("stage_label", {}, "STAGE");
    for (int s = 1; s <= kStages; ++s)
    {
        DifficultButton* entry = stageButton(*stageList, diff);
        if (!entry)
            continue;
        entry->gameObject().SetName("Stage" + std::to_string(s));
        entry->Initialize(word + " " + std::to_string(s), SaveLoad::GetStageProgress(diff, s), kLevels);
        if (entry->button)
            entry->button->onClick.AddListener(
                [this, diff, s]
                {
                    // Guards against a tap made while the previous slide is still running, which
                    // would refill a list that is on the move.
                    if (m_Sliding || isFaded())
                        return;
                    if (GameController* game = GameController::instance())
                        if (game->m_AudioController)
                            game->m_AudioController->PlaySFXByName("start_game");
                    FillLevelsList(diff, s);
                    if (screens.size() > std::size_t(kLevelScreen))
                        NextScreen(screens[kLevelScreen]);
                    if (diff == int(Difficult::Easy) && s == 1)
                        FirebaseController::GALogEvent("StageOneSelect");
                });
    }
}

// Builds the tiles for levels 1 to 100 of one stage, marking each as cleared or not from the saved
// stage, which is looked up once before the loop.
void UIController::FillLevelsList(int diff, int stage)
{
    if (!levelsList || !levelButton)
        return;
    ClearList(levelsList);
    SetText(m_LevelListTitle, DifficultyCaption(diff) + "  " + LocalisedText("stage_label", {}, "STAGE") +
                                  " " + std::to_string(stage));
    const Stage& progress = SaveLoad::GetStage(diff, stage);
    for (int l = 1; l <= kLevels; ++l)
    {
        LevelButtonScript* tile = levelButton(*levelsList, diff);
        if (!tile)
            continue;
        tile->gameObject().SetName("Level" + std::to_string(l));
        tile->Initialize(l, stage, true, progress.CheckCleared(l), engine::Color::White(), Difficult(diff));
    }
}

// A boost can be pressed with a stored use or with a rewarded video ready; a missing key counts as
// zero uses.
bool UIController::BoostAvailable(const char* prefsKey)
{
    const AdsManager* ads = AdsManager::instance();
    return (ads && ads->IsRewardedReady()) || engine::PlayerPrefs::GetInt(prefsKey, 0) > 0;
}

// Pairs each boost button with the key of its stored uses, so the loops over the buttons cannot
// mix them up. A button may be null and callers check for it.
std::array<std::pair<engine::Button*, const char*>, 3> UIController::ButtonsAndKeys() const
{
    return {{{hintButton, BoostCounters::kSolverUses},
             {m_HighlightButton, BoostCounters::kHighlightUses},
             {m_RemoveButton, BoostCounters::kRemoveUses}}};
}

// Polls for boosts that became available, for example through a purchase or a loaded video. It
// only switches buttons on; switching off is left to SetBoostInteractState, and while a boost is
// active nothing changes here.
void UIController::FixedUpdate()
{
    if (m_BoostIsActive)
        return;
    for (const auto& [button, key] : ButtonsAndKeys())
        if (button && BoostAvailable(key))
            button->SetInteractable(true);
}

void UIController::HintButtonClick()
{
    UseBoost(HintTypes::Solve, BoostCounters::kSolverUses, "solver_use_token");
}

void UIController::HighlightHintButtonClick()
{
    UseBoost(HintTypes::Highlight, BoostCounters::kHighlightUses, "highlight_use_token");
}

void UIController::RemoveHintButtonClick()
{
    UseBoost(HintTypes::Remove, BoostCounters::kRemoveUses, "remove_use_token");
}

// Spends one stored use and runs the boost. With 3 uses left, 2 are stored, m_HintUsesUpdated
// becomes true and AfterRewardedFinish(true) is called, the same entry that HintActivate uses
// without payment. With none left the count stays as it is.
void UIController::UseBoost(HintTypes type, const char* prefsKey, const char* token)
{
    m_HintType = type;
    m_HintUsesUpdated = false;
    AnalyticsController::hintShowFrom = "ButtonClick";
    // Disables the boosts and marks one as active before the game is called, so FixedUpdate cannot
    // switch them back on meanwhile.
    SetBoostInteractState(false);

    bool spent = false;
    if (engine::PlayerPrefs::HasKey(prefsKey))
    {
        const int uses = engine::PlayerPrefs::GetInt(prefsKey, 0);
        if (uses > 0)
        {
            // Records that this boost was paid with a stored use, which is what may have to be
            // given back later.
            m_HintUsesUpdated = true;
            engine::PlayerPrefs::SetInt(prefsKey, uses - 1);
            spent = true;
            if (GameController* game = GameController::instance())
                game->AfterRewardedFinish(true);
            else
                engine::Log::Error("[UIController] A boost was used with no game controller in the scene.");
        }
    }
    FirebaseController::Parameters parameters;
    if (spent)
        parameters.emplace_back("hint_purchase_type", token);
    FirebaseController::GALogEvent("used_hint", parameters);
}

void UIController::HintActivate()
{
    // Nothing is paid here, so nothing may be given back, whatever an earlier boost left behind.
    m_HintUsesUpdated = false;
    if (GameController* game = GameController::instance())
        game->AfterRewardedFinish(true);
}

// Passing true ends the active state but enables a button only if its boost has a use or a ready
// video; passing false disables them regardless.
void UIController::SetBoostInteractState(bool state)
{
    m_BoostIsActive = !state;
    for (const auto& [button, key] : ButtonsAndKeys())
        if (button)
            button->SetInteractable(state && BoostAvailable(key));
    engine::Log::Info(std::string("SetBoostInteractState(") + (state ? "True" : "False") + ") CALLED.");
}

void UIController::UpdateHintButtonInteractability()
{
    UpdateAnyHintButtonInteractability(BoostCounters::kSolverUses, hintButton, solverUseCounterText,
                                       m_HintShopButton);
    UpdateAnyHintButtonInteractability(BoostCounters::kHighlightUses, m_HighlightButton,
                                       m_HighlightUseCounterText, m_HighlightShopButton);
    UpdateAnyHintButtonInteractability(BoostCounters::kRemoveUses, m_RemoveButton, m_RemoveUseCounterText,
                                       m_RemoveShopButton);
}

// Shows either the count or the shop button. With 2 uses the counter reads 2 and the shop button
// is hidden; with 0 the shop button appears and the counter text is left as it was.
void UIController::UpdateAnyHintButtonInteractability(const char* prefsKey, engine::Button* /*boostButton*/,
                                                      engine::Text* hintCounterText,
                                                      engine::GameObject* shopButton)
{
    const int uses = engine::PlayerPrefs::GetInt(prefsKey, 0);
    if (uses <= 0)
    {
        if (shopButton)
            shopButton->SetActive(true);
    }
    else
    {
        if (hintCounterText)
            hintCounterText->SetText(std::to_string(uses));
        if (shopButton)
            shopButton->SetActive(false);
    }
    engine::Log::Info(std::string(prefsKey) + "Solver Uses in UI: " + std::to_string(uses));
}

void UIController::RewardedVideoClosed()
{
    UpdateHintButtonInteractability();
}

void UIController::UpdateHUDValues(bool startup)
{
    // At level start the label is set to 0 without reading m_MovesTaken, so it does not depend on
    // that counter having been reset yet.
    if (m_MovesValueText)
        m_MovesValueText->SetText(startup ? "0" : std::to_string(GameController::m_MovesTaken));
    if (m_CurrencyValueText)
        m_CurrencyValueText->SetText(std::to_string(SaveLoad::Currency()));
}
