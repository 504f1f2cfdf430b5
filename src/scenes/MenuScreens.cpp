#include "scenes/MenuScreens.h"

#include "audio/AudioController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/KeyboardFocus.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "play/Board.h"
#include "play/GameController.h"
#include "play/KeyboardPlay.h"
#include "presentation/TweenSequencer.h"
#include "progress/SkinManager.h"
#include "scenes/GameScene.h"
#include "scenes/LevelTile.h"
#include "scenes/SceneAudio.h"
#include "scenes/SettingsPanel.h"
#include "scenes/ShopScreens.h"
#include "ui/LevelLists.h"
#include "ui/Popups.h"
#include "ui/ScrollviewController.h"
#include "ui/ShopMenu.h"
#include "ui/UIController.h"
#include "ui/WinPopup.h"

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace
{
const Color kGold = Color::Hex(0xffd86b);
const Color kDim = Color(0.0f, 0.0f, 0.0f, 0.6f);
constexpr std::array<const char*, 6> kTiers{"Easy", "Normal", "Hard", "Super", "Special", "God"};

// Nine-slice insets (left, bottom, right, top) of the sliced pieces, as the art's README gives them.
const std::map<std::string, glm::vec4>& Insets()
{
    static const std::map<std::string, glm::vec4> insets = []
    {
        std::map<std::string, glm::vec4> m{
            {"Home/PlayButton.svg", {170, 70, 70, 70}},  {"Home/InfoPlate.svg", {48, 48, 48, 48}},
            {"Lists/HeaderPlate.svg", {60, 50, 60, 50}}, {"Hud/HeadingPlate.svg", {64, 50, 64, 50}},
            {"Hud/MovesPlate.svg", {110, 40, 40, 40}},   {"Hud/CoinPlate.svg", {110, 40, 110, 40}},
            {"Hud/Threshold1.svg", {120, 30, 30, 30}},   {"Hud/Threshold2.svg", {120, 30, 30, 30}},
            {"Hud/Threshold3.svg", {120, 30, 30, 30}},   {"Win/Panel.svg", {110, 110, 110, 110}},
            {"Win/Ribbon.svg", {170, 70, 170, 60}},      {"Win/TimePlate.svg", {110, 40, 40, 40}},
            {"Win/MovesPlate.svg", {110, 40, 40, 40}},   {"Win/MinimumPlate.svg", {110, 40, 40, 40}},
            {"Win/RewardPlate.svg", {120, 40, 40, 40}},  {"Win/QuickPlate.svg", {90, 36, 36, 36}},
            {"Win/NextButton.svg", {70, 64, 150, 64}},   {"Common/ButtonBlue.svg", {64, 64, 64, 60}},
        };
        for (const char* tier : kTiers)
        {
            m["Lists/Difficulty" + std::string(tier) + ".svg"] = {210, 60, 270, 60};
            m["Lists/Stage" + std::string(tier) + ".svg"] = {130, 44, 250, 44};
        }
        return m;
    }();
    return insets;
}

std::shared_ptr<Sprite> Art(const std::string& name)
{
    auto sprite = Sprite::Load("Ui/" + name);
    auto it = Insets().find(name);
    if (sprite && it != Insets().end())
        sprite->border = it->second;
    return sprite;
}

// A piece centred at `position` from the parent's `anchor` point, at its natural size unless
// `size` says otherwise (sliced when it has insets).
GameObject& Put(GameObject& parent, const std::string& name, const std::string& art, glm::vec2 anchor,
                glm::vec2 position, glm::vec2 size = {0, 0})
{
    auto sprite = Art(art);
    GameObject& go = parent.CreateChild(name);
    const glm::vec2 natural = sprite ? sprite->size() : glm::vec2(100);
    RectOf(go).Place(anchor, {0.5f, 0.5f}, position, size.x > 0 ? size : natural);
    AddImage(go, sprite, Color::White(), Insets().count(art) > 0).raycastTarget = false;
    return go;
}

// Keeps a picture covering its parent (or `area`, a rectangle centred on the same point)
// whatever the canvas shape, at its own proportions.
class CoverParent : public Behaviour
{
public:
    RectTransform* area = nullptr;
    void LateUpdate() override
    {
        auto* rect = gameObject().GetComponent<RectTransform>();
        auto* image = gameObject().GetComponent<Image>();
        GameObject* parent = gameObject().parent();
        auto* parentRect = area ? area : parent ? parent->GetComponent<RectTransform>() : nullptr;
        if (!rect || !image || !image->sprite || !parentRect)
            return;
        const glm::vec2 natural = image->sprite->size();
        const Rect area = parentRect->rect();
        if (natural.x <= 0.0f || natural.y <= 0.0f || area.width <= 0.0f || area.height <= 0.0f)
            return;
        const float scale = std::max({1.0f, area.width / natural.x, area.height / natural.y});
        const glm::vec2 size = natural * scale;
        if (rect->sizeDelta() != size)
            rect->SetSizeDelta(size);
    }
};

// Hides what lies under an opaque screen while it fully covers it, and shows it again as soon
// as the screen starts to leave or is hidden: under the paged select the home screen is not
// drawn, yet it is there again for the select's exit to uncover. Only what this hid comes back.
class HideUnderWhileOpaque : public Behaviour
{
public:
    CanvasGroup* group = nullptr;
    ScrollviewController* select = nullptr;
    std::vector<GameObject*> under;

    void LateUpdate() override
    {
        const bool opaque = group && group->alpha >= 1.0f && !(select && select->Leaving());
        if (opaque && !m_Covering)
        {
            m_Covering = true;
            for (GameObject* go : under)
                if (go && go->activeSelf())
                {
                    go->SetActive(false);
                    m_Hidden.push_back(go);
                }
        }
        else if (!opaque && m_Covering)
            Restore();
    }
    void OnDisable() override { Restore(); }

private:
    void Restore()
    {
        m_Covering = false;
        for (GameObject* go : m_Hidden)
            go->SetActive(true);
        m_Hidden.clear();
    }

    bool m_Covering = false;
    std::vector<GameObject*> m_Hidden;
};

// Shrinks a one-line label to its box when the text is wider (a long German word, say).
class FitLabel : public Behaviour
{
public:
    explicit FitLabel(float size) : m_Size(size) {}
    void LateUpdate() override
    {
        auto* text = gameObject().GetComponent<Text>();
        auto* rect = gameObject().GetComponent<RectTransform>();
        if (!text || !rect)
            return;
        const float width = rect->rect().width;
        if (text->text() == m_Text && width == m_Width)
            return;
        m_Text = text->text();
        m_Width = width;
        text->SetFontSize(m_Size);
        const float wanted = text->preferredSize(0);
        if (wanted > width && wanted > 0.0f)
            text->SetFontSize(std::max(m_Size * 0.45f, m_Size * width / wanted));
    }

private:
    float m_Size;
    std::string m_Text;
    float m_Width = -1.0f;
};

// A one-line label in a box centred at `position` of the parent's centre. An object name
// "loc_<key>" makes the localisation controller write the key's text into it.
Text& Say(GameObject& parent, const std::string& name, const std::string& text, glm::vec2 position,
          glm::vec2 box, float size, Color color = Color::White(), TextAlign align = TextAlign::Center)
{
    GameObject& go = parent.CreateChild(name);
    RectOf(go).Place({0.5f, 0.5f}, {0.5f, 0.5f}, position, box);
    Text& label = AddLabel(go, text, size, color, Font::Display(), align);
    label.style().wrap = false;
    go.AddComponent<FitLabel>(size);
    return label;
}

GameObject& MakeCanvas(Scene& scene, UIController& ui, const char* name, int order)
{
    GameObject& object = scene.CreateObject(name);
    object.AddComponent<Canvas>().sortingOrder = order;
    CanvasScaler& scaler = object.AddComponent<CanvasScaler>();
    scaler.referenceResolution = {1080, 1920};
    scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    ui.m_CanvasScalers.push_back(&scaler);
    return object;
}

GameObject& MakeScreen(GameObject& parent, const char* name, UIController& ui)
{
    GameObject& screen = parent.CreateChild(name);
    RectOf(screen).Stretch();
    ui.screens.push_back(&RectOf(screen));
    return screen;
}

// The list screens' title plate with the back button beside it; returns the title.
Text& Header(GameObject& screen, const std::string& name, const std::string& title, UIController& ui,
             int backTo)
{
    GameObject& plate = Put(screen, "Header", "Lists/HeaderPlate.svg", {0.5f, 1.0f}, {60, -150}, {820, 140});
    Text& text = Say(plate, name, title, {0, 0}, {720, 120}, 60);
    GameObject& back = Put(screen, "Back", "Lists/BackButton.svg", {0.5f, 1.0f}, {-420, -150});
    UIController* controller = &ui;
    MakeButton(back).onClick.AddListener(
        [controller, backTo]
        {
            if (!controller->isFaded() && std::size_t(backTo) < controller->screens.size())
                controller->BackScreen(controller->screens[std::size_t(backTo)]);
        });
    return text;
}

// A scrolling list below a screen's header: the content that the entries go in.
RectTransform& ScrollList(GameObject& screen, bool grid)
{
    GameObject& view = screen.CreateChild("List");
    RectOf(view).Stretch(0, 40, 0, 250);
    GameObject& viewport = view.CreateChild("Viewport");
    RectTransform& viewportRect = RectOf(viewport);
    viewportRect.Stretch();
    viewport.AddComponent<Mask>();
    AddImage(viewport, nullptr, Color::Clear()).raycastTarget = true;
    GameObject& content = viewport.CreateChild("Content");
    RectTransform& contentRect = RectOf(content);
    contentRect.StretchAcrossTop(0);
    if (grid)
    {
        auto& layout = content.AddComponent<GridLayoutGroup>();
        layout.cellSize = {180, 210};
        layout.spacing = {20, 26};
        layout.padding = {0, 0, 20, 20};
        layout.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        layout.constraintCount = 5;
        layout.childAlignment = TextAnchor::UpperCenter;
    }
    else
    {
        auto& layout = content.AddComponent<VerticalLayoutGroup>();
        layout.spacing = 24.0f;
        layout.padding = {0, 0, 20, 20};
        layout.childAlignment = TextAnchor::UpperCenter;
        layout.childControlWidth = layout.childControlHeight = false;
        layout.childForceExpandWidth = layout.childForceExpandHeight = false;
    }
    content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    scroll.content = &contentRect;
    scroll.viewport = &viewportRect;
    scroll.horizontal = false;
    scroll.movementType = ScrollRect::MovementType::Clamped;
    return contentRect;
}

DifficultButton* MakeListEntry(RectTransform& list, int difficulty, bool stage)
{
    const std::string tier = kTiers[std::size_t(std::clamp(difficulty, 0, 5))];
    const std::string art = (stage ? "Lists/Stage" : "Lists/Difficulty") + tier + ".svg";
    GameObject& entry =
        Put(list.gameObject(), stage ? "Stage" : "Difficulty" + tier, art, {0.5f, 1.0f}, {0, 0});
    auto& script = entry.AddComponent<DifficultButton>();
    script.button = &MakeButton(entry);
    script.difficultyFontSize = 72.0f;
    script.stageFontSize = 60.0f;
    if (stage)
    {
        script.name = &Say(entry, "Name", "", {-40, 8}, {480, 100}, 60);
        script.progress = &Say(entry, "Progress", "", {308, 8}, {200, 66}, 40);
    }
    else
    {
        script.name = &Say(entry, "Name", "", {-60, 12}, {420, 120}, 72);
        script.progress = &Say(entry, "Progress", "", {298, 12}, {210, 80}, 46);
    }
    return &script;
}

// The home screen's two ways into play (the first level, or continue).
struct HomePlayButtons
{
    Button* first = nullptr;
    Button* next = nullptr;
};

HomePlayButtons BuildHome(GameObject& screen, UIController& ui, const PlayField& field)
{
    HomePlayButtons entry;
    GameObject& logo = Put(screen, "Logo", "Home/Logo.svg", {0.5f, 1.0f}, {0, -420});
    ui.logo = &RectOf(logo);

    GameObject& area = screen.CreateChild("PlayArea");
    RectOf(area).Stretch();
    auto& start = area.AddComponent<StartScreenUI>();
    start.skinManager = field.skinManager;
    ui.startScreen = &start;

    GameObject& first = area.CreateChild("FirstLevel");
    RectOf(first).Stretch();
    GameObject& play = Put(first, "PlayButton", "Home/PlayButton.svg", {0.5f, 0.5f}, {0, -120}, {640, 190});
    entry.first = &MakeButton(play);
    entry.first->onClick.AddListener([&start] { start.startFirstLevelOnClick(); });
    Say(play, "loc_play_button", "PLAY", {60, 6}, {420, 120}, 80);
    start.firstLevelButton = &first;

    GameObject& again = area.CreateChild("Continue");
    RectOf(again).Stretch();
    GameObject& next =
        Put(again, "ContinueButton", "Home/PlayButton.svg", {0.5f, 0.5f}, {0, -120}, {700, 190});
    entry.next = &MakeButton(next);
    entry.next->onClick.AddListener([&start] { start.startNextLevelOnClick(); });
    Say(next, "loc_continue_button", "CONTINUE", {70, 6}, {480, 120}, 72);
    GameObject& info = Put(again, "Info", "Home/InfoPlate.svg", {0.5f, 0.5f}, {0, -320}, {760, 150});
    start.nextDiffStageText = &Say(info, "NextStage", "", {0, 28}, {680, 56}, 44, kGold);
    start.nextLevelText = &Say(info, "NextLevel", "", {0, -30}, {680, 56}, 44);
    start.buttons = &again;

    GameObject& levels = Put(screen, "LevelsButton", "Home/LevelsButton.svg", {0.5f, 0.0f}, {0, 260});
    UIController* controller = &ui;
    MakeButton(levels).onClick.AddListener(
        [controller]
        {
            if (!controller->isFaded() &&
                controller->screens.size() > std::size_t(UIController::kDifficultyScreen) &&
                controller->NextScreen(controller->screens[UIController::kDifficultyScreen]))
                controller->ShowEffectDifficultLevel(controller->difficultList);
        });
    ui.m_OldLevelSelectButton = &levels;
    // The same place and look for the paged select; the style shows one of the two.
    GameObject& pages = Put(screen, "PagesButton", "Home/LevelsButton.svg", {0.5f, 0.0f}, {0, 260});
    MakeButton(pages).onClick.AddListener([controller] { controller->ShowLevelSelect(true); });
    ui.m_NewLevelSelectButton = &pages;
    Text& levelsLabel = Say(screen, "loc_level_select_heading", "SELECT LEVEL", {0, 0}, {700, 60}, 44);
    RectOf(levelsLabel.gameObject()).Place({0.5f, 0.0f}, {0.5f, 0.5f}, {0, 380}, {700, 60});
    return entry;
}

// Undo shows greyed while there is nothing to take back; it follows the game's history.
class UndoState : public Behaviour
{
public:
    GameController* game = nullptr;
    Button* undo = nullptr;

    void OnEnable() override
    {
        if (!game)
            return;
        m_Changed = game->HistoryChanged.Subscribe([this] { Refresh(); });
        Refresh();
    }
    // Wired after it was added: the first subscription may wait for Start.
    void Start() override
    {
        if (!m_Changed.active())
            OnEnable();
    }
    void OnDisable() override { m_Changed.Reset(); }
    void Refresh()
    {
        if (game && undo)
            undo->SetInteractable(game->canUndo());
    }

private:
    Subscription m_Changed;
};

// Which keyboard reader has the keys: the first popup shown (in the order they were added:
// the topmost first), then the menu screen in view (none while screens slide), and otherwise
// the board. Nothing reads while the screen fades.
class KeyRouting : public Behaviour
{
public:
    UIController* ui = nullptr;
    KeyboardPlay* play = nullptr;
    std::vector<KeyboardFocus*> screens;
    // Popups, topmost first; each one's focus sits on the object that is shown with it.
    std::vector<KeyboardFocus*> popups;
    // Escape's listeners, kept as long as the routing lives.
    std::vector<Subscription> backs;

    // A popup whose focus is on `root`, Escape doing `back`.
    KeyboardFocus& AddPopup(GameObject& root, std::function<void()> back)
    {
        auto& focus = root.AddComponent<KeyboardFocus>();
        popups.push_back(&focus);
        backs.push_back(focus.Cancelled.Subscribe(std::move(back)));
        return focus;
    }

    void LateUpdate() override
    {
        KeyboardFocus* reader = nullptr;
        bool board = false;
        const auto popup =
            std::find_if(popups.begin(), popups.end(),
                         [](KeyboardFocus* f) { return f && f->gameObject().activeInHierarchy(); });
        if (!ui || ui->isFaded())
            ;
        else if (popup != popups.end())
            reader = *popup;
        else if (ui->menuCanvas && ui->menuCanvas->activeInHierarchy())
        {
            if (!ui->isSliding())
                for (std::size_t i = 0; i < screens.size() && i < ui->screens.size(); ++i)
                    if (ui->screens[i] == ui->currentScreen)
                        reader = screens[i];
        }
        else
            board = true;
        for (KeyboardFocus* focus : screens)
            Enable(focus, focus == reader);
        for (KeyboardFocus* focus : popups)
            Enable(focus, focus == reader);
        if (play && play->enabled() != board)
            play->SetEnabled(board);
    }

private:
    static void Enable(KeyboardFocus* focus, bool on)
    {
        if (focus && focus->enabled() != on)
            focus->SetEnabled(on);
    }
};

void BuildHud(GameObject& canvas, UIController& ui, GameController* game)
{
    GameObject& heading = Put(canvas, "Heading", "Hud/HeadingPlate.svg", {0.5f, 1.0f}, {0, -130});
    ui.m_LevelText = &Say(heading, "LevelHeading", "", {0, 26}, {660, 70}, 60);
    ui.m_StageText = &Say(heading, "StageHeading", "", {0, -30}, {660, 50}, 38, kGold);
    UIController* controller = &ui;
    GameObject& home = Put(canvas, "HomeButton", "Hud/HomeButton.svg", {0.5f, 1.0f}, {-450, -130});
    MakeButton(home).onClick.AddListener([controller] { controller->BackHome(true); });
    GameObject& coins = Put(canvas, "Coins", "Hud/CoinPlate.svg", {0.5f, 1.0f}, {330, -290});
    ui.m_CurrencyValueText = &Say(coins, "Value", "0", {0, 2}, {160, 80}, 52);
    // Room between the move counter and the coins for the play buttons (undo, restart).
    GameObject& actions = canvas.CreateChild("PlayActions");
    RectOf(actions).Place({0.5f, 1.0f}, {0.5f, 0.5f}, {0, -290}, {280, 136});
    auto& row = actions.AddComponent<HorizontalLayoutGroup>();
    row.spacing = 16.0f;
    row.childAlignment = TextAnchor::MiddleCenter;
    row.childControlWidth = row.childControlHeight = false;
    row.childForceExpandWidth = row.childForceExpandHeight = false;
    if (game)
    {
        // A little under the art's size, so a gap stays between them and the plates beside.
        const glm::vec2 size{122, 128};
        GameObject& undo = Put(actions, "UndoButton", "Hud/UndoButton.svg", {0.5f, 0.5f}, {0, 0}, size);
        Button& undoButton = MakeButton(undo);
        undoButton.onClick.AddListener([game] { game->Undo(); });
        GameObject& restart =
            Put(actions, "RestartButton", "Hud/RestartButton.svg", {0.5f, 0.5f}, {0, 0}, size);
        MakeButton(restart).onClick.AddListener([game] { game->RestartLevel(); });
        auto& state = actions.AddComponent<UndoState>();
        state.game = game;
        state.undo = &undoButton;
    }
    for (int i = 0; i < 3; ++i)
    {
        GameObject& plate =
            Put(canvas, "Threshold" + std::to_string(3 - i), "Hud/Threshold" + std::to_string(3 - i) + ".svg",
                {0.5f, 1.0f}, {-290.0f + float(i) * 290.0f, -410});
        ui.m_StarThresholdText[std::size_t(i)] = &Say(plate, "Bound", "", {60, 2}, {130, 70}, 44);
    }
}

WinPopup& BuildWin(GameObject& canvas, UIController& ui, AudioController& audio, Button*& homeButton)
{
    // The menu's backdrop under the dimming, as the skin goes with the board.
    Put(canvas, "Background", "Home/Background.svg", {0.5f, 0.5f}, {0, 0}).AddComponent<CoverParent>();
    GameObject& dim = canvas.CreateChild("Dim");
    RectOf(dim).Stretch();
    AddImage(dim, nullptr, kDim).raycastTarget = true;

    GameObject& popup = canvas.CreateChild("WinPopup");
    RectOf(popup).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    // Off while it is wired: showing it runs the evaluation.
    popup.SetActive(false);
    auto& win = popup.AddComponent<WinPopup>();
    win.m_AudioController = &audio;
    win.m_BGMName = SceneAudio::kWinMusic;

    GameObject& confetti = Put(popup, "Confetti", "Win/Confetti.svg", {0.5f, 1.0f}, {0, -300});
    win.m_ParticleContainers.push_back(&confetti);
    Put(popup, "Panel", "Win/Panel.svg", {0.5f, 0.5f}, {0, -60});
    Put(popup, "Rays", "Win/Rays.svg", {0.5f, 0.5f}, {0, 300}, {760, 760});
    GameObject& ribbon = Put(popup, "Ribbon", "Win/Ribbon.svg", {0.5f, 0.5f}, {0, 500}, {920, 190});
    win.m_RibbonText = &Say(ribbon, "Praise", "", {0, 26}, {600, 110}, 76);
    win.m_SubheadingText = &Say(popup, "Subheading", "", {0, 395}, {760, 50}, 38, kGold);
    // Gold on the rays' glow: a dark rim keeps it readable.
    win.m_SubheadingText->style().material.outlineWidth = 0.12f;
    win.m_SubheadingText->style().material.outlineColor = Color::Hex(0x1c2647);
    for (int i = 0; i < 3; ++i)
    {
        const glm::vec2 at{-230.0f + float(i) * 230.0f, i == 1 ? 250.0f : 220.0f};
        const glm::vec2 size = i == 1 ? glm::vec2(230, 230) : glm::vec2(190, 190);
        Put(popup, "Slot" + std::to_string(i), "Win/StarSlot.svg", {0.5f, 0.5f}, at, size);
        win.m_RewardStars[std::size_t(i)] =
            &Put(popup, "Star" + std::to_string(i), "Win/Star.svg", {0.5f, 0.5f}, at, size);
    }

    // Two arrangements of the figures: a two-by-two grid on phones, rows on wider screens.
    const auto figures = [&](const char* name, std::array<glm::vec2, 4> at)
    {
        GameObject& layout = popup.CreateChild(name);
        RectOf(layout).Stretch();
        const char* plates[] = {"Win/TimePlate.svg", "Win/MovesPlate.svg", "Win/MinimumPlate.svg",
                                "Win/RewardPlate.svg"};
        std::array<Text*, 4> values{};
        for (int i = 0; i < 4; ++i)
        {
            GameObject& p = Put(layout, std::string("Figure") + std::to_string(i), plates[i], {0.5f, 0.5f},
                                at[std::size_t(i)]);
            values[std::size_t(i)] = &Say(p, "Value", "", {50, 2}, {i == 3 ? 200.0f : 160.0f, 80}, 54);
        }
        win.m_TimerText.push_back(values[0]);
        win.m_MovesTakenText.push_back(values[1]);
        win.m_MovesParText.push_back(values[2]);
        win.m_RewardValueText.push_back(values[3]);
        return &layout;
    };
    win.m_GridLayout = figures("GridLayout", {glm::vec2(-160, 62), {160, 62}, {-160, -68}, {170, -68}});
    win.m_HorizontalLayout = figures("HorizontalLayout", {glm::vec2(-300, 55), {0, 55}, {300, 55}, {0, -75}});
    GameObject& quick = Put(popup, "Quick", "Win/QuickPlate.svg", {0.5f, 0.5f}, {0, -195}, {620, 96});
    win.m_PercentText = &Say(quick, "Value", "", {36, 4}, {500, 70}, 40);

    // The buttons stand under the quick plate an even 17 units apart, the last row clear of the
    // panel's rim.
    GameObject& next = Put(popup, "NextButton", "Win/NextButton.svg", {0.5f, 0.5f}, {0, -340}, {560, 160});
    Say(next, "loc_button_next", "NEXT", {-40, 8}, {360, 110}, 62);
    GameObject& replay = Put(popup, "ReplayButton", "Win/ReplayButton.svg", {0.5f, 0.5f}, {-130, -515});
    GameObject& home = Put(popup, "HomeButton", "Win/HomeButton.svg", {0.5f, 0.5f}, {130, -515});

    // The intro drops the panel in and starts the confetti; the outro shrinks it as it leaves.
    RectTransform* popupRect = &RectOf(popup);
    GameObject& intro = popup.CreateChild("Intro");
    intro.SetActive(false);
    auto& introSeq = intro.AddComponent<TweenSequencer>();
    auto& drop = introSeq.AddStep("panel drops in", popupRect);
    GameObject* confettiObject = &confetti;
    drop.m_SequenceEvent = {
        [](TweenSequencer& t) { t.SetSpeedAndEase("0, linear"); },
        [](TweenSequencer& t) { t.ScaleLocalXY("0.7, 0.7"); },
        [](TweenSequencer& t) { t.SetSpeedAndEase("0.45, easeOutBack"); },
        [](TweenSequencer& t) { t.ScaleLocalXY("1, 1"); },
        [](TweenSequencer& t) { t.SetDelay(1.6f); },
        [confettiObject](TweenSequencer& t) { t.EnableObject(confettiObject); },
    };
    GameObject& outro = popup.CreateChild("Outro");
    outro.SetActive(false);
    auto& outroSeq = outro.AddComponent<TweenSequencer>();
    auto& shrink = outroSeq.AddStep("panel leaves", popupRect);
    shrink.m_SequenceEvent = {
        [](TweenSequencer& t) { t.SetSpeedAndEase("0.3, easeInBack"); },
        [](TweenSequencer& t) { t.ScaleLocalXY("0.8, 0.8"); },
    };
    win.m_TweenIntro = &intro;
    win.m_TweenOutro = &outro;

    UIController* controller = &ui;
    GameObject* outroObject = &outro;
    const auto leave = [controller, outroObject](void (UIController::*go)())
    {
        return [controller, outroObject, go]
        {
            if (controller->isFaded())
                return;
            outroObject->SetActive(true);
            (controller->*go)();
        };
    };
    MakeButton(next).onClick.AddListener(leave(&UIController::NextLevel));
    MakeButton(replay).onClick.AddListener(leave(&UIController::ReplayLevel));
    homeButton = &MakeButton(home);
    homeButton->onClick.AddListener(
        [controller, outroObject]
        {
            if (controller->isFaded())
                return;
            outroObject->SetActive(true);
            controller->BackHome(false);
        });
    popup.SetActive(true);
    return win;
}
} // namespace

namespace
{
// How the menu canvas follows the screen's shape: fitted to the width on screens narrower than
// the reference, to the height otherwise.
AnimationCurve MenuScaleCurve()
{
    return AnimationCurve::Steps({{0.0f, 0.0f}, {1080.0f / 1920.0f, 1.0f}});
}

// The home screen's pictures made ahead (PrepareHomeArt), held until the menu is built with them.
std::vector<std::shared_ptr<Sprite>>& PreparedHomeArt()
{
    static std::vector<std::shared_ptr<Sprite>> held;
    return held;
}
} // namespace

void PrepareHomeArt(glm::ivec2 screen)
{
    if (screen.x <= 0 || screen.y <= 0)
        return;
    // The menu canvas as BuildMenuScreens sets it up and the screen controller shapes it.
    CanvasScaler scaler;
    scaler.referenceResolution = {1080, 1920};
    scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    AnimationCurve curve = MenuScaleCurve();
    curve.preWrapMode = WrapMode::Clamp;
    curve.postWrapMode = WrapMode::Clamp;
    scaler.matchWidthOrHeight = curve.Evaluate(float(screen.x) / float(screen.y));
    const float factor = scaler.ComputeScaleFactor(glm::vec2(screen));
    const glm::vec2 canvas = glm::vec2(screen) / factor;
    const auto prepare = [&](const std::string& art, bool cover)
    {
        std::shared_ptr<Sprite> sprite = Art(art);
        if (!sprite || sprite->size().x <= 0.0f || sprite->size().y <= 0.0f)
            return;
        glm::vec2 size = sprite->size();
        if (cover) // as CoverParent sizes it
            size *= std::max({1.0f, canvas.x / size.x, canvas.y / size.y});
        sprite->Prepare(sprite->RasterSizeFor(size * factor));
        PreparedHomeArt().push_back(std::move(sprite));
    };
    // The two largest pictures of the first frame; a guess that misses costs only the work.
    prepare("Home/Background.svg", true);
    prepare("Home/Logo.svg", false);
}

MenuScreens BuildMenuScreens(Scene& scene, UIController& ui, const PlayField& field, AudioController& audio)
{
    MenuScreens built;
    ui.m_CanvasScaleCurve = MenuScaleCurve();
    ui.skinManager = field.skinManager;
    ui.m_Board = field.board ? &field.board->gameObject() : nullptr;

    // The menu: a fixed background, the screens sliding over it.
    GameObject& menu = MakeCanvas(scene, ui, "MenuCanvas", 20);
    GameObject& menuBackground = Put(menu, "Background", "Home/Background.svg", {0.5f, 0.5f}, {0, 0});
    menuBackground.AddComponent<CoverParent>();
    ui.m_MenuBackdrop = Art("Home/Background.svg");
    GameObject& screens = menu.CreateChild("Screens");
    RectOf(screens).Stretch();
    GameObject& home = MakeScreen(screens, "HomeScreen", ui);
    const HomePlayButtons homePlay = BuildHome(home, ui, field);

    GameObject& difficulties = MakeScreen(screens, "DifficultyScreen", ui);
    Header(difficulties, "loc_difficulty_heading", "DIFFICULTY", ui, UIController::kHomeScreen);
    GameObject& difficultyList = difficulties.CreateChild("Difficulties");
    RectOf(difficultyList).Stretch(0, 40, 0, 290);
    auto& column = difficultyList.AddComponent<VerticalLayoutGroup>();
    column.spacing = 30.0f;
    column.padding.top = 150;
    column.childAlignment = TextAnchor::UpperCenter;
    column.childControlWidth = column.childControlHeight = false;
    column.childForceExpandWidth = column.childForceExpandHeight = false;
    difficultyList.AddComponent<EffectListButton>();
    ui.difficultList = &RectOf(difficultyList);

    GameObject& stages = MakeScreen(screens, "StageScreen", ui);
    ui.m_StageListTitle = &Header(stages, "StageTitle", "", ui, UIController::kDifficultyScreen);
    ui.stageList = &ScrollList(stages, false);

    GameObject& levels = MakeScreen(screens, "LevelScreen", ui);
    ui.m_LevelListTitle = &Header(levels, "LevelTitle", "", ui, UIController::kStageScreen);
    ui.levelsList = &ScrollList(levels, true);

    ui.difficultButton = [](RectTransform& list, int d) { return MakeListEntry(list, d, false); };
    ui.stageButton = [](RectTransform& list, int d) { return MakeListEntry(list, d, true); };
    ui.levelButton = [](RectTransform& list, int d)
    { return &LevelTile::Build(list.gameObject(), "Level", d); };
    // The paged level select, over the screens on a canvas of its own: a level chosen on it is
    // laid out at once, and the select's exit plays over the level's screen. Its back arrow
    // returns to the home screen.
    GameObject& pagesCanvas = MakeCanvas(scene, ui, "LevelSelectCanvas", 25);
    ScrollviewController& pages = ShopScreens::BuildPagedSelect(pagesCanvas);
    AddImage(pages.gameObject(), nullptr, Color::Clear()).raycastTarget = true;
    // The backdrop covers the whole canvas, as the menu's own does (on a wide window the
    // select's column is narrower than the screen), and takes every touch beside the column.
    // Its own quiet ground (the menu's sky without the lot and its cars); while it is fully
    // shown, the menu under it is not drawn at all.
    GameObject& backdrop = Put(pages.gameObject(), "Backdrop", "Paged/Backdrop.svg", {0.5f, 0.5f}, {0, 0});
    backdrop.AddComponent<CoverParent>().area = &RectOf(pagesCanvas);
    backdrop.GetComponent<Image>()->raycastTarget = true;
    backdrop.SetAsFirstSibling();
    auto& hideHome = pages.gameObject().AddComponent<HideUnderWhileOpaque>();
    hideHome.group = pages.gameObject().GetComponent<CanvasGroup>();
    hideHome.select = &pages;
    hideHome.under = {&menuBackground, &screens};
    UIController* owner = &ui;
    GameObject& pagesBack =
        Put(pages.gameObject(), "BackButton", "Lists/BackButton.svg", {0.0f, 1.0f}, {100, -105});
    MakeButton(pagesBack).onClick.AddListener([owner] { owner->ShowLevelSelect(false); });
    // Play entered from the home screen: the next visit of the paged select opens on the stage
    // of the last level cleared, and home is the home screen again.
    for (Button* entry : {homePlay.first, homePlay.next})
        entry->onClick.AddListener([&pages] { pages.StartFromTitlePage(); });
    ui.m_NewLevelSelectCanvas = &pages.gameObject();
    ui.m_LevelSelectPages = &pages;
    ui.menuCanvas = &menu;
    built.menuCanvas = &menu;

    GameObject& game = MakeCanvas(scene, ui, "GameCanvas", 15);
    BuildHud(game, ui, field.gameController);
    ui._gameCanvas = &game;
    built.gameCanvas = &game;

    GameObject& end = MakeCanvas(scene, ui, "EndGameCanvas", 30);
    // Hidden until a win: showing it shows the popup, which evaluates the win.
    end.SetActive(false);
    Button* winHome = nullptr;
    built.winPopup = &BuildWin(end, ui, audio, winHome);
    ui._endGameCanvas = &end;
    built.endGameCanvas = &end;

    // The shop over the menu and the play screen; the coin counter opens it on its Coins tab.
    GameObject& shopCanvas = MakeCanvas(scene, ui, "ShopCanvas", 80);
    ShopMenu& shop = ShopScreens::BuildShop(shopCanvas);
    ui._shopCanvas = &shop;
    if (field.gameController)
        field.gameController->m_ShopMenu = &shop;
    UIController* controller = &ui;
    if (GameObject* coins = game.FindChild("Coins"))
        MakeButton(*coins).onClick.AddListener([controller, &shop]
                                               { controller->ShowShop(shop.m_FromCurrency); });
    // An empty boost's badge lies over its button and opens the shop on the Boosts tab.
    for (GameObject* badge : {ui.m_HintShopButton, ui.m_HighlightShopButton, ui.m_RemoveShopButton})
        if (badge)
            MakeButton(*badge).onClick.AddListener([controller, &shop]
                                                   { controller->ShowShop(shop.m_FromBoost); });

    // The error popup, over everything but the fade.
    GameObject& dialogs = MakeCanvas(scene, ui, "DialogCanvas", 90);
    // The settings screen and the language panel, opened by the home screen's settings button
    // (their texts are identified texts, translated with the rest of the scene).
    std::vector<LocalizationField> settingsTexts;
    const SettingsPanels settings = BuildSettingsPanels(dialogs, &audio, settingsTexts);
    GameObject& settingsButton =
        Put(home, "SettingsButton", "Home/SettingsButton.svg", {0.5f, 0.0f}, {-220, 260});
    GameObject* settingsScreen = settings.settings;
    MakeButton(settingsButton).onClick.AddListener([settingsScreen] { settingsScreen->SetActive(true); });
    GameObject& shopButton = Put(home, "ShopButton", "Home/ShopButton.svg", {0.5f, 0.0f}, {220, 260});
    MakeButton(shopButton)
        .onClick.AddListener([controller, &shop] { controller->ShowShop(shop.m_FromTitlePage); });
    GameObject& error = dialogs.CreateChild("ErrorPopup");
    RectOf(error).Stretch();
    error.SetActive(false);
    AddImage(error, nullptr, kDim).raycastTarget = true;
    auto& popup = error.AddComponent<ErrorPopup>();
    GameObject& panel = Put(error, "Panel", "Dialogs/ErrorPanel.svg", {0.5f, 0.5f}, {0, 0}, {860, 620});
    Put(panel, "Icon", "Dialogs/ErrorIcon.svg", {0.5f, 1.0f}, {0, 0});
    popup.m_TitleText = &Say(panel, "Title", "", {0, 185}, {700, 70}, 52);
    GameObject& body = panel.CreateChild("Body");
    RectOf(body).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {720, 260});
    popup.m_BodyText = &AddLabel(body, "", 42, Color::White(), Font::Condensed());
    popup.m_BodyText->style().wrap = true;
    GameObject& ok = Put(panel, "OkButton", "Common/ButtonGreen.svg", {0.5f, 0.0f}, {0, 90}, {360, 130});
    Say(ok, "loc_button_ok", "OK", {0, 8}, {300, 90}, 56);
    MakeButton(ok).onClick.AddListener([&popup] { popup.Close(); });
    ui._errorPopup = &popup;

    // Keys: each screen and popup moves a focus between its buttons; Escape goes back one
    // screen, takes the win popup home, closes the error popup and leaves a level for home.
    auto& keys = scene.CreateObject("KeyRouting").AddComponent<KeyRouting>();
    keys.ui = &ui;
    keys.play = field.keyboard;
    const int backTo[] = {-1, UIController::kHomeScreen, UIController::kDifficultyScreen,
                          UIController::kStageScreen};
    for (std::size_t i = 0; i < ui.screens.size(); ++i)
    {
        auto& focus = ui.screens[i]->gameObject().AddComponent<KeyboardFocus>();
        keys.screens.push_back(&focus);
        const int to = i < std::size(backTo) ? backTo[i] : -1;
        if (to >= 0)
            keys.backs.push_back(focus.Cancelled.Subscribe(
                [controller = &ui, to]
                {
                    if (!controller->isFaded())
                        controller->BackScreen(controller->screens[std::size_t(to)]);
                }));
    }
    keys.AddPopup(error, [&popup] { popup.Close(); });
    if (settings.language && settings.cancel)
        keys.AddPopup(*settings.language, [cancel = settings.cancel] { cancel->Click(); });
    if (settings.settings && settings.close)
        keys.AddPopup(*settings.settings, [close = settings.close] { close->Click(); });
    keys.AddPopup(shop.gameObject(), [&shop] { shop.gameObject().SetActive(false); });
    // The paged select lies over the home screen: it has the keys while shown, Escape leaves it.
    if (ui.m_NewLevelSelectCanvas)
        keys.AddPopup(*ui.m_NewLevelSelectCanvas, [controller = &ui] { controller->ShowLevelSelect(false); });
    keys.AddPopup(built.winPopup->gameObject(),
                  [winHome]
                  {
                      if (winHome)
                          winHome->Click();
                  });
    if (field.keyboard)
        keys.backs.push_back(field.keyboard->BackPressed.Subscribe(
            [controller = &ui]
            {
                if (!controller->isFaded())
                    controller->BackHome(true);
            }));

    GameObject& fade = MakeCanvas(scene, ui, "FadeCanvas", 100);
    GameObject& overlay = fade.CreateChild("Fade");
    RectOf(overlay).Stretch();
    Image& black = AddImage(overlay, nullptr, Color(0.0f, 0.0f, 0.0f, 0.0f));
    black.raycastTarget = true;
    overlay.SetActive(false);
    ui.fadeImage = &black;
    PreparedHomeArt().clear(); // the menu's pictures hold them now
    return built;
}
