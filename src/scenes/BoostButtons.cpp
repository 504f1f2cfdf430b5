#include "scenes/BoostButtons.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "localisation/LocalizationController.h"
#include "play/Board.h"
#include "play/GameController.h"
#include "progress/CurrencyController.h"
#include "progress/PuzzlesLoader.h"
#include "ui/UIController.h"

#include <memory>
#include <string>

using namespace engine;

namespace
{
const Color kPanel = Color(0.08f, 0.10f, 0.14f, 0.82f);
const Color kBadge = Color::Hex(0x101418);
const Color kShop = Color::Hex(0xf2b134);
const Color kLabel = Color::White();

std::shared_ptr<Sprite> Art(const char* name, float border = 0.0f)
{
    return LoadSprite(std::string("Ui/Boosts/") + name, border);
}

// Shows the controls while a level is in play, fills the counters when a level starts, and
// keeps the move counter in step with the game controller.
class BoostPanel : public Behaviour
{
public:
    BoostPanel(GameObject& content, Board& board, Text& moves)
        : m_content(content), m_board(board), m_moves(moves)
    {
    }

    void Awake() override
    {
        m_levelStart = GameController::LevelStart.Subscribe(
            [](Difficult, int, int, bool)
            {
                if (UIController* ui = UIController::instance())
                    ui->UpdateHintButtonInteractability();
            });
        m_content.SetActive(false);
    }
    void Update() override
    {
        const bool playing = m_board.gameObject().activeSelf();
        if (m_content.activeSelf() != playing)
            m_content.SetActive(playing);
        LocalizationController* texts = LocalizationController::instance();
        if (texts && !m_languageChanged.active())
            m_languageChanged = texts->UpdatedEvent().Subscribe([this] { m_shown = -1; });
        if (GameController::m_MovesTaken != m_shown)
        {
            m_shown = GameController::m_MovesTaken;
            m_moves.SetText(std::to_string(m_shown));
        }
    }

private:
    GameObject& m_content;
    Board& m_board;
    Text& m_moves;
    int m_shown = -1;
    Subscription m_levelStart;
    Subscription m_languageChanged;
};

// A line of news for the player across the top of the play screen, shown for a few seconds:
// that the packaged puzzles are played because the override file could not be used (once per
// start), and that the level just opened cannot be played because its puzzle was refused.
class NoticePanel : public Behaviour
{
public:
    static constexpr float kSeconds = 6.0f;

    NoticePanel(GameObject& panel, Text& text, Board& board) : m_panel(panel), m_text(text), m_board(board) {}

    void Awake() override
    {
        m_levelStart =
            GameController::LevelStart.Subscribe([this](Difficult, int, int, bool) { m_levelOpened = true; });
        m_panel.SetActive(false);
    }
    void Update() override
    {
        // After every start: the catalogue is read when its loader starts.
        if (!PuzzlesLoader::TakeFallbackNotice().empty())
            Show("catalogue_fallback_notice");
        if (m_levelOpened && m_board.gameObject().activeSelf())
        {
            m_levelOpened = false;
            if (m_board.blocks.empty())
                Show("level_unplayable_notice");
        }
        if (m_panel.activeSelf() && (m_left -= Time::unscaledDeltaTime) <= 0.0f)
            m_panel.SetActive(false);
    }

private:
    void Show(const char* key)
    {
        LocalizationController* texts = LocalizationController::instance();
        m_text.SetText(texts ? texts->GetLocalizationByTag(key, {}) : key);
        if (texts)
            if (std::shared_ptr<Font> font = texts->GetCurrentLocalizationFontAsset())
                m_text.SetFont(font);
        m_panel.SetActive(true);
        m_left = kSeconds;
    }

    GameObject& m_panel;
    Text& m_text;
    Board& m_board;
    bool m_levelOpened = false;
    float m_left = 0.0f;
    Subscription m_levelStart;
};

struct BuiltButton
{
    Button* button = nullptr;
    Text* counter = nullptr;
    GameObject* shop = nullptr;
};

// One boost button: a coloured tile with its icon and name, the stock in a badge at its top
// right corner, and the shop badge ("+") laid over the stock badge for when it runs out. The name
// is the text of localisation key `labelKey` (`label` until the texts are loaded).
BuiltButton AddBoostButton(GameObject& row, const char* name, const char* labelKey, const char* label,
                           const char* icon, Color color, float x)
{
    GameObject& object = row.CreateChild(name);
    RectOf(object).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {280, 230});
    Image& tile = AddImage(object, Art("Button.svg", 30.0f), color, true);
    Button& button = object.AddComponent<Button>();
    button.targetGraphic = &tile;
    button.colors.disabledColor = Color(0.55f, 0.55f, 0.55f, 0.45f);

    GameObject& iconObject = object.CreateChild("Icon");
    RectOf(iconObject).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -30}, {100, 100});
    AddImage(iconObject, Art(icon), Color::White()).raycastTarget = false;

    GameObject& caption = object.CreateChild(std::string("loc_") + labelKey);
    RectOf(caption).Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0, 28}, {260, 64});
    AddLabel(caption, label, 46, kLabel, Font::Display());

    BuiltButton built;
    built.button = &button;
    GameObject& badge = object.CreateChild("Counter");
    RectOf(badge).Place({1.0f, 1.0f}, {0.5f, 0.5f}, {-18, -18}, {86, 86});
    AddImage(badge, Art("Badge.svg"), kBadge).raycastTarget = false;
    GameObject& count = badge.CreateChild("Value");
    RectOf(count).Stretch(0, 4, 0, 0);
    built.counter = &AddLabel(count, "0", 44, Color::White(), Font::Display());

    GameObject& shop = object.CreateChild("Shop");
    RectOf(shop).Place({1.0f, 1.0f}, {0.5f, 0.5f}, {-18, -18}, {86, 86});
    AddImage(shop, Art("Badge.svg"), kShop).raycastTarget = false;
    GameObject& plus = shop.CreateChild("Plus");
    RectOf(plus).Stretch(0, 0, 0, 4);
    AddLabel(plus, "+", 64, kBadge, Font::Display());
    shop.SetActive(false);
    built.shop = &shop;
    return built;
}
} // namespace

BoostButtons BuildBoostButtons(Scene& scene, GameObject& registry, Board& board)
{
    BoostButtons parts;
    if (!registry.GetComponentInChildren<CurrencyController>())
        registry.CreateChild("CurrencyController").AddComponent<CurrencyController>();
    UIController* ui = registry.GetComponentInChildren<UIController>();
    if (!ui)
        ui = &registry.CreateChild("UIController").AddComponent<UIController>();
    parts.ui = ui;

    GameObject& canvasObject = scene.CreateObject("BoostCanvas");
    canvasObject.AddComponent<Canvas>().sortingOrder = 10;
    CanvasScaler& scaler = canvasObject.AddComponent<CanvasScaler>();
    scaler.referenceResolution = {1080, 1920};
    // Tall phones scale with the width and tablets with the height, as the board does, so the
    // row always fits across the screen and below the board.
    scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    parts.canvas = &canvasObject;

    GameObject& content = canvasObject.CreateChild("Content");
    RectOf(content).Stretch();

    GameObject& notice = canvasObject.CreateChild("Notice");
    RectOf(notice).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -270}, {1000, 170});
    AddImage(notice, Art("Button.svg", 30.0f), kPanel, true).raycastTarget = false;
    GameObject& noticeText = notice.CreateChild("Text");
    RectOf(noticeText).Stretch(30, 10, 30, 10);
    Text& noticeLabel = AddLabel(noticeText, "", 40, Color::White(), Font::Display());
    noticeLabel.style().wrap = true;
    canvasObject.AddComponent<NoticePanel>(notice, noticeLabel, board);

    // The move counter of the HUD: the moves icon on the plate, the count right of it.
    GameObject& movesObject = content.CreateChild("Moves");
    RectOf(movesObject).Place({0.5f, 1.0f}, {0.5f, 0.5f}, {-330, -290}, {380, 110});
    auto movesPlate = LoadSprite("Ui/Hud/MovesPlate.svg");
    if (movesPlate)
        movesPlate->border = glm::vec4(110, 40, 40, 40);
    AddImage(movesObject, movesPlate, Color::White(), true).raycastTarget = false;
    GameObject& movesText = movesObject.CreateChild("Value");
    RectOf(movesText).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {50, 2}, {220, 80});
    parts.moves = &AddLabel(movesText, "0", 56, Color::White(), Font::Display());

    GameObject& row = content.CreateChild("Boosts");
    RectOf(row).Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0, 130}, {980, 290});
    AddImage(row, Art("Button.svg", 30.0f), kPanel, true).raycastTarget = false;

    const BuiltButton solve =
        AddBoostButton(row, "SolveButton", "boost_solve", "SOLVE", "Solve.svg", Color::Hex(0x2fb5a7), -315);
    const BuiltButton highlight = AddBoostButton(row, "HighlightButton", "boost_hint", "HINT",
                                                 "Highlight.svg", Color::Hex(0xe0a021), 0);
    const BuiltButton remove = AddBoostButton(row, "RemoveButton", "boost_remove", "REMOVE", "Remove.svg",
                                              Color::Hex(0xe0553a), 315);

    ui->hintButton = solve.button;
    ui->solverUseCounterText = solve.counter;
    ui->m_HintShopButton = solve.shop;
    ui->m_HighlightButton = highlight.button;
    ui->m_HighlightUseCounterText = highlight.counter;
    ui->m_HighlightShopButton = highlight.shop;
    ui->m_RemoveButton = remove.button;
    ui->m_RemoveUseCounterText = remove.counter;
    ui->m_RemoveShopButton = remove.shop;
    solve.button->onClick.AddListener([ui] { ui->HintButtonClick(); });
    highlight.button->onClick.AddListener([ui] { ui->HighlightHintButtonClick(); });
    remove.button->onClick.AddListener([ui] { ui->RemoveHintButtonClick(); });
    parts.solve = solve.button;
    parts.highlight = highlight.button;
    parts.remove = remove.button;

    canvasObject.AddComponent<BoostPanel>(content, board, *parts.moves);
    return parts;
}
