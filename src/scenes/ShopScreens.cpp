/*
 * Builds the shop and the paged level select as object trees in code, and a scene that shows one
 * of them. Put and Label make the pictures and texts, small behaviours keep the labels fitted and
 * translated, and the builders hand pointers to the finished parts to ShopMenu and
 * ScrollviewController, which drive them from then on. Both trees are created switched off, so
 * their wiring is complete before anything in them is shown. SetShown has to come before
 * BuildScene, which reads the chosen name, loads the progress, builds one screen, adds the
 * localisation and shows the result last.
 */
#include "scenes/ShopScreens.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "presentation/TweenSequencer.h"
#include "progress/BoostCounters.h"
#include "progress/CurrencyController.h"
#include "progress/SaveLoad.h"
#include "scenes/LevelTile.h"
#include "scenes/SceneLocalization.h"
#include "shell/InstanceController.h"
#include "ui/LevelLists.h"
#include "ui/Popups.h"
#include "ui/ScrollviewController.h"
#include "ui/ScrollviewPassthrough.h"
#include "ui/ShopButton.h"
#include "ui/ShopCoinOffer.h"
#include "ui/ShopMenu.h"

using namespace engine;

namespace
{
const Color kNavy = Color::Hex(0x1c2647);
const Color kGold = Color::Hex(0xffd86b);
const Color kPale = Color::Hex(0xdce6f8);
// The paged select's header: its centre below the top, and the difficulty's row above that.
constexpr float kHeaderCentre = 350.0f;
// Measured up from the header's centre. The difficulty's name uses it as it is inside the header,
// while its two controls, placed from the top of the select, use -350 + 95 = -255.
constexpr float kDifficultyRow = 95.0f;

// Nine-slice insets (left, bottom, right, top) of the sliced pieces used here.
glm::vec4 Insets(const std::string& name)
{
    // Built on the first call and kept. A picture missing from the table is drawn whole, so a new
    // piece that has to stretch without distorting its corners needs a row here.
    static const std::vector<std::pair<std::string, glm::vec4>> table = {
        {"Common/Panel.svg", {96, 96, 96, 96}},        {"Shop/BoostCard.svg", {60, 60, 60, 60}},
        {"Shop/CoinCard.svg", {60, 60, 60, 60}},       {"Shop/VideoCard.svg", {60, 60, 60, 60}},
        {"Shop/PriceTag.svg", {90, 48, 36, 48}},       {"Shop/VideoTag.svg", {90, 48, 36, 48}},
        {"Shop/TabOn.svg", {50, 20, 50, 50}},          {"Shop/TabOff.svg", {50, 20, 50, 50}},
        {"Paged/ProgressTrack.svg", {22, 22, 22, 22}}, {"Paged/HeaderPlate.svg", {64, 60, 64, 60}},
        {"Paged/PagePanel.svg", {70, 70, 70, 70}},     {"Hud/CoinPlate.svg", {110, 55, 110, 55}},
        {"Shop/TitlePlate.svg", {64, 50, 64, 50}},
    };
    for (const auto& [piece, insets] : table)
        if (piece == name)
            return insets;
    // Negative insets mean "not sliced"; Put tests only the first number, so a left inset of 0 in
    // the table would still count as sliced.
    return glm::vec4(-1.0f);
}

// Places a picture by its centre and returns its object, so that callers can nest more in it. The
// path under "Ui/" doubles as the object's name. Touches are turned off on the image, which leaves
// decorations from blocking what lies under them.
GameObject& Put(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                glm::vec2 size = {0, 0}, Color tint = Color::White())
{
    auto sprite = Sprite::Load("Ui/" + name);
    const glm::vec4 insets = Insets(name);
    if (sprite && insets.x >= 0.0f)
        sprite->border = insets;
    GameObject& go = parent.CreateChild(name);
    // The width alone decides between the given size and the picture's own: {0, 0} takes the
    // natural size, and so would {0, 50}. A picture that fails to load still gets a box of 100 by
    // 100.
    const glm::vec2 natural = sprite ? sprite->size() : glm::vec2(100);
    RectOf(go).Place(anchor, {0.5f, 0.5f}, position, size.x > 0 ? size : natural);
    AddImage(go, sprite, tint, insets.x >= 0.0f).raycastTarget = false;
    return go;
}

// Keeps a one-line label inside its box: the size shrinks when the text (in whatever language
// and font it has now) runs wider than the box, and returns when it fits again.
class FitLabel : public Behaviour
{
public:
    // The largest size the label may have, and the one it returns to; Label sets it to the size it
    // was asked for.
    float baseSize = 48.0f;
    void LateUpdate() override
    {
        Text* text = gameObject().GetComponent<Text>();
        if (!text)
            return;
        // Measuring is skipped while the text and font are the same as last time. A box resized
        // under an unchanged text is therefore not fitted again until one of those two changes.
        if (text->text() == m_Fitted && text->style().font == m_Font)
            return;
        m_Fitted = text->text();
        m_Font = text->style().font;
        TextStyle style = text->style();
        // The text is measured at its base size, not at the size it has now, so a shorter
        // translation can grow back and repeated fitting doesn't shrink it step by step.
        style.size = baseSize;
        style.wrap = false;
        const Rect bounds = TextLayout::Build(m_Fitted, style, Rect{}).bounds;
        const glm::vec2 box{RectOf(gameObject()).rect().width, RectOf(gameObject()).rect().height};
        float size = baseSize;
        // For example, a text 300 wide at size 48 in a box 150 wide comes down to 24. The height
        // gives its own limit, also worked out from the base size, and the smaller of the two
        // wins.
        if (bounds.width > box.x && bounds.width > 0.0f)
            size *= box.x / bounds.width;
        if (bounds.height > box.y && bounds.height > 0.0f)
            size = std::min(size, baseSize * box.y / bounds.height);
        text->SetFontSize(size);
    }

private:
    std::string m_Fitted;
    std::shared_ptr<Font> m_Font;
};

// A text of the tables with its {0} filled in, written again whenever the language changes.
class FormattedText : public Behaviour
{
public:
    // The table entry and the values for its placeholders. Both are read again on each LateUpdate,
    // so they can be changed after creation.
    std::string key;
    std::vector<std::string> args;
    void LateUpdate() override
    {
        LocalizationController* texts = LocalizationController::instance();
        Text* text = gameObject().GetComponent<Text>();
        // Until a localisation controller exists the label keeps the bare figure that Formatted
        // gave it.
        if (!texts || !text)
            return;
        // The entry is looked up each frame, which is how a change of language is noticed, but the
        // text is written only when it differs. FitLabel compares the text on its own, so it
        // refits the new string in the same frame or the next, whichever of the two runs first.
        std::string wanted = texts->GetLocalizationByTag(key, args);
        if (wanted != text->text())
            text->SetText(std::move(wanted));
    }
};

// A label in `box`; `key` names the localisation entry that fills it ("" for a figure).
Text& Label(GameObject& parent, const std::string& key, const std::string& text, glm::vec2 position,
            glm::vec2 box, float size, Color color = Color::White(), TextAlign align = TextAlign::Center)
{
    // The key is kept nowhere but in the object's name, so a label with a key must not be renamed.
    // "Figure" labels have none and can be, as the progress counts are.
    GameObject& go = parent.CreateChild(key.empty() ? "Figure" : "loc_" + key);
    RectOf(go).Place({0.5f, 0.5f}, {0.5f, 0.5f}, position, box);
    Text& label = AddLabel(go, text, size, color, Font::Display(), align);
    go.AddComponent<FitLabel>().baseSize = size;
    return label;
}

// A label of a table text with one figure in it.
Text& Formatted(GameObject& parent, const std::string& key, const std::string& figure, glm::vec2 position,
                glm::vec2 box, float size)
{
    // The empty key keeps the plain localisation off this label; FormattedText fills it instead,
    // as the plain entry would leave the figure out.
    Text& label = Label(parent, "", figure, position, box, size);
    FormattedText& format = label.gameObject().AddComponent<FormattedText>();
    format.key = key;
    format.args = {figure};
    return label;
}

// Read by BuildScene. Names starting with "paged" give the level select, with "paged-swipe" and
// "paged-harder" adding a scripted step; the rest give the shop, where "shop-coins" and
// "shop-warning" have their own handling.
std::string g_Shown = "shop";

// The shown scene's one scripted step: a sustained drag to the right over the shown panel, or
// the harder-difficulty control, ten frames after the screen appears.
class ScriptedPaging : public Behaviour
{
public:
    explicit ScriptedPaging(bool swipe) : m_Swipe(swipe) {}
    void Update() override
    {
        // The test is for equality, so the step runs once, on the tenth Update, and the later
        // frames fall through here.
        if (++m_Frames != 10)
            return;
        // Used without a check, so this behaviour has to sit on the same object as the
        // ScrollviewController, as BuildScene arranges.
        auto& paged = *gameObject().GetComponent<ScrollviewController>();
        if (!m_Swipe)
        {
            paged.IncreaseDifficulty();
            return;
        }
        // Child 1 is the middle of the three panels, the one in view. Six calls of 40 across make
        // a drag of 240 to the right, delivered within a single frame; without a passthrough on
        // the panel nothing is sent.
        auto* panel = paged.m_VerticalContentContainer->children()[1]->GetComponent<ScrollviewPassthrough>();
        for (int i = 0; i < 6 && panel; ++i)
            panel->Evaluate({40.0f, 1.0f}, true, 0.1f);
    }

private:
    bool m_Swipe;
    int m_Frames = 0;
};

// A tap on the first pack a few frames after the shop appears.
class ScriptedPurchase : public Behaviour
{
public:
    explicit ScriptedPurchase(ShopMenu& shop) : m_Shop(shop) {}
    void Update() override
    {
        // The first ShopButton found under the shop is the Highlight pack, as the cards are
        // created in table order. BuyBoosts is also what the card's own click calls, so the
        // purchase takes the usual path.
        if (++m_Frames == 5)
            if (ShopButton* pack = m_Shop.gameObject().GetComponentInChildren<ShopButton>())
                pack->BuyBoosts();
    }

private:
    ShopMenu& m_Shop;
    int m_Frames = 0;
};
// Hides the select from the frame its entry is switched on: the entry's scripts run at the end
// of that frame, and the select would otherwise be drawn once in its final place first.
class HiddenUntilPlayed : public Behaviour
{
public:
    // Has to be assigned before the object is enabled, or OnEnable leaves the select visible. The
    // entry's fade brings the alpha back to 1.
    CanvasGroup* group = nullptr;
    void OnEnable() override
    {
        if (group)
            group->alpha = 0.0f;
    }
};

// Writes a point in the "x, y" form given to MoveLocalXY; {0, -350} becomes "0.000000,
// -350.000000".
std::string XY(glm::vec2 p)
{
    return std::to_string(p.x) + ", " + std::to_string(p.y);
}

// The paged select's entry, exit and instant placement. The entry fades the select in over
// the home screen while the header drops into place, the pages rise and the arrows pop up; the
// exit sends them the other way, fading out, and hides the select at its end; the instant one
// puts everything where the entry leaves it (coming back from a level, under the fade).
void BuildPagedTransitions(ScrollviewController& paged, RectTransform& header, RectTransform& pages)
{
    GameObject& root = paged.gameObject();
    CanvasGroup& group = root.AddComponent<CanvasGroup>();
    RectTransform* select = &RectOf(root);
    RectTransform* headerRect = &header;
    RectTransform* pagesRect = &pages;
    // The home positions are read here, once, so the header and pages must already be in their
    // final places when this is called. With the header at -350, its away position is -350 + 420 =
    // 70, above the top edge of the select.
    const std::string headerHome = XY(header.anchoredPosition());
    const std::string headerAway = XY(header.anchoredPosition() + glm::vec2(0.0f, 420.0f));
    const std::string pagesHome = XY(pages.anchoredPosition());
    const std::string pagesAway = XY(pages.anchoredPosition() - glm::vec2(0.0f, 320.0f));
    std::vector<RectTransform*> arrows;
    // Covers the page arrows and the difficulty controls alike. Buttons added to the controller
    // after this point would take no part in the transitions.
    for (Button* button : paged.m_Buttons)
        arrows.push_back(&RectOf(button->gameObject()));
    using Script = std::vector<Sequence::Action>;
    // The script builders put the timing ahead of the move, scale or fade it belongs to. Strings
    // are captured by copy because the actions run after this function has returned and its locals
    // are gone.
    const auto place = [](std::string at) -> Script
    {
        return {[](TweenSequencer& t) { t.SetSpeedAndEase("0, linear"); },
                [at](TweenSequencer& t) { t.MoveLocalXY(at); }};
    };
    // Joins two scripts in order, so the second starts from the state the first leaves. Both come
    // in as copies, and the originals stay as they were.
    const auto then = [](Script script, Script more)
    {
        script.insert(script.end(), more.begin(), more.end());
        return script;
    };
    const auto move = [](std::string timing, std::string at) -> Script
    {
        return {[timing](TweenSequencer& t) { t.SetSpeedEaseOvershootAndPeriod(timing); },
                [at](TweenSequencer& t) { t.MoveLocalXY(at); }};
    };
    const auto scale = [](std::string timing, std::string to, float delay) -> Script
    {
        return {[delay](TweenSequencer& t) { t.SetDelay(delay); },
                [timing](TweenSequencer& t) { t.SetSpeedEaseOvershootAndPeriod(timing); },
                [to](TweenSequencer& t) { t.ScaleLocalXY(to); }};
    };
    const auto alpha = [](std::string timing, float to) -> Script
    {
        return {[timing](TweenSequencer& t) { t.SetSpeedAndEase(timing); },
                [to](TweenSequencer& t) { t.SetAlpha(to); }};
    };

    GameObject& intro = root.CreateChild("Intro");
    // Switched off before the components go on, so HiddenUntilPlayed gets its group before its
    // OnEnable can run.
    intro.SetActive(false);
    intro.AddComponent<HiddenUntilPlayed>().group = &group;
    auto& in = intro.AddComponent<TweenSequencer>();
    in.m_Canvas = select;
    // The header is first put at its away position in no time and then takes 0.45 to come home.
    // Without the first half it would start from wherever it was left, which on a first visit is
    // already home, and nothing would move.
    in.AddStep("header drops in", headerRect).m_SequenceEvent =
        then(place(headerAway), move("0.45, easeOutBack, 1, 0.3", headerHome));
    in.AddStep("pages rise", pagesRect).m_SequenceEvent =
        then(place(pagesAway), move("0.4, easeOutCubic, 1, 0.3", pagesHome));
    // The arrows are cut to a fifth of their size at once, wait 0.15 and then grow to full size,
    // so they appear a little after the header and pages have set off.
    for (RectTransform* arrow : arrows)
        in.AddStep("arrow pops up", arrow).m_SequenceEvent = then(
            scale("0, linear, 1, 0.3", "0.2, 0.2", 0.0f), scale("0.3, easeOutBack, 1.4, 0.3", "1, 1", 0.15f));
    in.AddStep("select fades in", select).m_SequenceEvent =
        then(alpha("0, linear", 0.0f), alpha("0.25, easeOutQuad", 1.0f));

    GameObject& outro = root.CreateChild("Outro");
    outro.SetActive(false);
    auto& out = outro.AddComponent<TweenSequencer>();
    out.m_Canvas = select;
    // The exit has no placing step: it starts from where the parts are now, so leaving in the
    // middle of an entry doesn't make them jump.
    out.AddStep("header rises away", headerRect).m_SequenceEvent =
        move("0.28, easeInBack, 1, 0.3", headerAway);
    out.AddStep("pages drop away", pagesRect).m_SequenceEvent = move("0.28, easeInCubic, 1, 0.3", pagesAway);
    for (RectTransform* arrow : arrows)
        out.AddStep("arrow shrinks", arrow).m_SequenceEvent =
            scale("0.2, easeInBack, 1, 0.3", "0.2, 0.2", 0.0f);
    GameObject* selectObject = &root;
    // At 0.3 the fade outlasts the 0.28 moves and the 0.2 shrink, so switching the select off
    // after it doesn't cut them short. The Outro object is a child of the select and goes out with
    // it.
    out.AddStep("select fades out and goes", select).m_SequenceEvent =
        then(alpha("0.3, easeInQuad", 0.0f),
             {[selectObject](TweenSequencer& t) { t.DisableObject(selectObject); }});

    GameObject& instant = root.CreateChild("Instant");
    instant.SetActive(false);
    auto& now = instant.AddComponent<TweenSequencer>();
    now.m_Canvas = select;
    // These steps undo what the exit changed: two positions, the arrows' scale and the alpha. A
    // property newly animated in the exit has to be restored here and in the entry too, or the
    // select comes back half gone.
    now.AddStep("header in place", headerRect).m_SequenceEvent = place(headerHome);
    now.AddStep("pages in place", pagesRect).m_SequenceEvent = place(pagesHome);
    for (RectTransform* arrow : arrows)
        now.AddStep("arrow in place", arrow).m_SequenceEvent = scale("0, linear, 1, 0.3", "1, 1", 0.0f);
    now.AddStep("select shown", select).m_SequenceEvent = alpha("0, linear", 1.0f);

    paged.m_TweenIntro = &intro;
    paged.m_TweenOutro = &outro;
    paged.m_TweenInstant = &instant;
}
} // namespace

namespace ShopScreens
{
ShopMenu& BuildShop(GameObject& parent)
{
    GameObject& root = parent.CreateChild("Shop");
    // Hidden before its parts are added; the caller opens it with ShopMenu::Show once everything
    // is wired.
    root.SetActive(false);
    RectOf(root).Stretch(0, 0, 0, 0);
    // The shop takes every touch over it.
    AddImage(root, nullptr, Color(0.0f, 0.0f, 0.0f, 0.55f)).raycastTarget = true;
    ShopMenu& shop = root.AddComponent<ShopMenu>();

    Put(root, "Common/Panel.svg", {0.5f, 0.5f}, {0, 20}, {1000, 1340});
    GameObject& title = Put(root, "Shop/TitlePlate.svg", {0.5f, 0.5f}, {0, 760}, {700, 140});
    Label(title, "shop_heading", "SHOP", {0, 6}, {600, 100}, 64);
    GameObject& close = Put(root, "Common/CloseButton.svg", {0.5f, 0.5f}, {440, 630});
    // Closing only switches the shop off, so the tree and its listeners stay for the next opening.
    // `root` is an object of the scene and not a local, so the captured reference outlives this
    // function.
    MakeButton(close).onClick.AddListener([&root] { root.SetActive(false); });

    // The two tab headers: the selected plate shows over the other.
    auto tab = [&](const char* key, float x, int number)
    {
        GameObject& header = root.CreateChild(std::string("Tab ") + key);
        RectOf(header).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {x, 560}, {400, 120});
        Put(header, "Shop/TabOff.svg", {0.5f, 0.5f}, {0, 0}, {400, 120});
        Put(header, "Shop/TabOn.svg", {0.5f, 0.5f}, {0, 0}, {400, 120}).SetName("On");
        Label(header, key, key, {0, 0}, {350, 88}, 50);
        Toggle& toggle = header.AddComponent<Toggle>();
        // The two plates come from Put and ignore touches, so this clear image is what catches
        // them for the toggle.
        AddImage(header, nullptr, Color::Clear()).raycastTarget = true;
        toggle.onValueChanged.AddListener(
            [&shop, number](bool on)
            {
                // Changing tabs raises an event on the toggle that goes off as well; ignoring it
                // keeps the old tab from being selected again.
                if (on)
                    shop.SelectTab(number);
            });
        Animator& animator = header.AddComponent<Animator>(ShopMenu::MakeTabController());
        return std::pair<Toggle*, Animator*>{&toggle, &animator};
    };
    auto [boostToggle, boostTab] = tab("shop_tab_boosts", -200, 1);
    auto [coinToggle, coinTab] = tab("shop_tab_coins", 200, 2);
    shop.m_BoostToggle = boostToggle;
    shop.m_CurrencyToggle = coinToggle;
    shop.m_BoostTab = boostTab;
    shop.m_CurrencyTab = coinTab;

    // The pages: Boosts on the left, Coins on the right, one page wide each.
    GameObject& view = root.CreateChild("Pages");
    RectOf(view).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {960, 1080});
    GameObject& viewport = view.CreateChild("Viewport");
    RectOf(viewport).Stretch(0, 0, 0, 0);
    viewport.AddComponent<Mask>().showMaskGraphic = false;
    AddImage(viewport, nullptr, Color::Clear());
    GameObject& content = viewport.CreateChild("Content");
    // Two pages of 960 make the 1920. The content hangs from its left edge, so at x = 0 the Boosts
    // page fills the view and at x = -960 the Coins page does.
    RectOf(content).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {0, 0}, {1920, 1080});
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    scroll.content = &RectOf(content);
    scroll.viewport = &RectOf(viewport);
    scroll.vertical = false;
    scroll.horizontal = false; // paged by the tabs and by swipes over the pages
    ScrollviewController& pages = view.AddComponent<ScrollviewController>();
    pages.m_GameMenu = ScrollviewController::GameMenu::Shop;
    pages.m_HorizontalScrollRect = &scroll;
    pages.m_ShopMenu = &shop;
    // The menu and the scroller point at each other, as a tab press has to move the pages and a
    // swipe has to change the tab.
    shop.m_ScrollviewController = &pages;

    GameObject& popupObject = root.CreateChild("Error popup");
    // Still null while the cards are built, so the packs and offers are gathered in lists and
    // given the popup at the end.
    ErrorPopup* popup = nullptr;

    GameObject& boosts = content.CreateChild("Boosts page");
    RectOf(boosts).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {0, 0}, {960, 1080});
    GameObject& coins = content.CreateChild("Coins page");
    RectOf(coins).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {960, 0}, {960, 1080});

    struct Pack
    {
        const char* icon;
        Color tint;
        // How many of each boost the pack gives, in the order Highlight, Solve, Remove.
        std::array<int, 3> quantity;
        int price;
    };
    const Pack packs[] = {{"Highlight", Color::Hex(0xe0a021), {5, 0, 0}, 100},
                          {"Solve", Color::Hex(0x2fb5a7), {0, 3, 0}, 250},
                          {"Remove", Color::Hex(0xe0553a), {0, 0, 3}, 300}};
    std::vector<ShopButton*> buttons;
    for (int i = 0; i < 3; ++i)
    {
        const Pack& p = packs[i];
        // The centres fall at -310, 0 and 310. Cards 290 wide leave gaps of 20, and the outer
        // edges at 455 from the middle stay inside the page's 480.
        GameObject& card =
            Put(boosts, "Shop/BoostCard.svg", {0.5f, 0.5f}, {-310.0f + i * 310.0f, 250}, {290, 420});
        card.SetName(std::string(p.icon) + "Pack");
        GameObject& badge = Put(card, "Common/RoundWhite.svg", {0.5f, 0.5f}, {0, 70}, {150, 156}, p.tint);
        Put(badge, std::string("Boosts/") + p.icon + ".svg", {0.5f, 0.5f}, {0, 8}, {84, 84});
        // The one number in the pack that isn't zero: {0, 3, 0} gives 3. A pack of mixed boosts
        // would be titled with its largest count alone.
        const int count = *std::max_element(p.quantity.begin(), p.quantity.end());
        // The card's title sits between its art well (down to -46) and the tag (from -102).
        Formatted(card, "shop_pack_title", std::to_string(count), {0, -72}, {250, 60}, 44);
        GameObject& tag = Put(card, "Shop/PriceTag.svg", {0.5f, 0.5f}, {0, -150}, {250, 96});
        Text& price = Label(tag, "", "", {30, 4}, {150, 66}, 48);
        ShopButton& pack = card.AddComponent<ShopButton>();
        pack.m_PriceLabel = &price;
        pack.m_Quantity = p.quantity;
        pack.m_PriceInCoins = p.price;
        pack.m_ShopMenu = &shop;
        MakeButton(card).onClick.AddListener([&pack] { pack.BuyBoosts(); });
        buttons.push_back(&pack);
    }
    // What the player has: the three stocks and the coins.
    Label(boosts, "shop_your_boosts", "YOUR BOOSTS", {0, -60}, {800, 70}, 46, kGold);
    // Kept in the same order as `packs`, because the badges below take their tint from packs[i].
    const std::pair<const char*, const char*> stocks[] = {{"Highlight", BoostCounters::kHighlightUses},
                                                          {"Solve", BoostCounters::kSolverUses},
                                                          {"Remove", BoostCounters::kRemoveUses}};
    for (int i = 0; i < 3; ++i)
    {
        // Badge and figure stand 50 to either side of the card column above: for the first, -360
        // and -260 around -310.
        GameObject& badge = Put(boosts, "Common/RoundWhite.svg", {0.5f, 0.5f},
                                {-310.0f + i * 310.0f - 50, -190}, {110, 114}, packs[i].tint);
        Put(badge, std::string("Boosts/") + stocks[i].first + ".svg", {0.5f, 0.5f}, {0, 6}, {62, 62});
        Text& value = Label(boosts, "", "0", {-310.0f + i * 310.0f + 50, -190}, {110, 70}, 56);
        // Ties a stored counter to the label that shows it; the coins follow as a fourth entry in
        // the same list. The "0" is only what stands there until the menu writes the value.
        shop.m_ShopInventory.push_back({stocks[i].second, &value, 0});
    }
    GameObject& balance = Put(boosts, "Hud/CoinPlate.svg", {0.5f, 0.5f}, {0, -360});
    Text& coinsValue = Label(balance, "", "0", {0, 2}, {160, 80}, 52);
    shop.m_ShopInventory.push_back({"CURRENCY", &coinsValue, 0});

    // The coin offers: a video for coins, then two further video offers of more coins.
    const std::pair<const char*, int> offers[] = {
        {"Shop/VideoBadge.svg", 50}, {"Shop/CoinsMedium.svg", 100}, {"Shop/CoinsLarge.svg", 200}};
    std::vector<ShopCoinOffer*> coinOffers;
    for (int i = 0; i < 3; ++i)
    {
        GameObject& card = Put(coins, i == 0 ? "Shop/VideoCard.svg" : "Shop/CoinCard.svg", {0.5f, 0.5f},
                               {-310.0f + i * 310.0f, 250}, {290, 420});
        Put(card, offers[i].first, {0.5f, 0.5f}, {0, 80});
        Formatted(card, "shop_free_coins", std::to_string(offers[i].second), {0, -72}, {250, 60}, 44);
        GameObject& tag = Put(card, "Shop/VideoTag.svg", {0.5f, 0.5f}, {0, -150}, {260, 96});
        Label(tag, "shop_watch_video", "WATCH VIDEO", {30, 4}, {160, 66}, 40);
        ShopCoinOffer& offer = card.AddComponent<ShopCoinOffer>();
        // The card's title and the amount offered come from the same table row, so what is
        // promised and what is given change together.
        offer.m_Amount = offers[i].second;
        MakeButton(card).onClick.AddListener([&offer] { offer.Offer(); });
        coinOffers.push_back(&offer);
    }

    // The error popup, over everything else in the shop.
    popupObject.SetAsLastSibling();
    RectOf(popupObject).Stretch(0, 0, 0, 0);
    // Dims the shop and takes the touches, so nothing under the popup can be pressed while it is
    // open.
    AddImage(popupObject, nullptr, Color(0.0f, 0.0f, 0.0f, 0.5f)).raycastTarget = true;
    Put(popupObject, "Common/Panel.svg", {0.5f, 0.5f}, {0, 0}, {860, 560});
    popup = &popupObject.AddComponent<ErrorPopup>();
    popup->m_TitleText = &Label(popupObject, "", "", {0, 170}, {700, 90}, 60, kGold);
    GameObject& body = popupObject.CreateChild("Body");
    RectOf(body).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -30}, {700, 260});
    // Made without FitLabel, which measures a text as a single line and would shrink a long
    // message to fit the width instead of letting it wrap.
    Text& bodyText = AddLabel(body, "", 42, Color::White(), Font::Display());
    bodyText.style().wrap = true;
    popup->m_BodyText = &bodyText;
    GameObject& ok = Put(popupObject, "Common/RoundGreen.svg", {0.5f, 0.5f}, {0, -210}, {120, 125});
    Put(ok, "Common/IconCheck.svg", {0.5f, 0.5f}, {0, 6}, {70, 70});
    // The pointer is copied into the listener, so this has to come after the popup component is
    // created; earlier it would copy null.
    MakeButton(ok).onClick.AddListener([popup] { popup->Close(); });
    popupObject.SetActive(false);
    for (ShopButton* b : buttons)
        b->m_ErrorPopup = popup;
    for (ShopCoinOffer* o : coinOffers)
        o->m_ErrorPopup = popup;
    return shop;
}

ScrollviewController& BuildPagedSelect(GameObject& parent)
{
    GameObject& root = parent.CreateChild("Paged select");
    root.SetActive(false);
    // A column of the reference width, centred: wide screens show the background beside it.
    RectTransform& column = RectOf(root);
    // Stretching sets the full height; the anchors then meet at the middle, so the width comes
    // from the size delta alone, 1080 on any screen, and the height delta of 0 keeps the parent's.
    column.Stretch(0, 0, 0, 0);
    column.SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
    column.SetSizeDelta({1080.0f, 0.0f});

    // The header: the difficulty with the bar of its 4000 levels, then the stage with the bar of
    // its 100; each bar has its count beside it, so it reads as what it measures.
    GameObject& header = Put(root, "Paged/HeaderPlate.svg", {0.5f, 1.0f}, {0, -kHeaderCentre}, {880, 320});
    header.SetName("Header");
    Text& difficulty = Label(header, "", "EASY", {0, kDifficultyRow}, {500, 70}, 58);
    Label(header, "stage_label", "STAGE", {-130, -37}, {360, 54}, 42, kGold, TextAlign::Right);
    Text& stage = Label(header, "", "1", {110, -37}, {100, 54}, 42, kGold, TextAlign::Left);
    // Index 0 is the difficulty and index 1 the stage, in both arrays.
    Image* fills[2] = {nullptr, nullptr};
    Text* counts[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i)
    {
        const float y = i == 0 ? 22.0f : -94.0f;
        GameObject& track = Put(header, "Paged/ProgressTrack.svg", {0.5f, 0.5f}, {-170, y}, {420, 40});
        track.SetName(i == 0 ? "DifficultyProgress" : "StageProgress");
        GameObject& fill = Put(track, i == 0 ? "Paged/ProgressFill.svg" : "Paged/ProgressFillGold.svg",
                               {0.5f, 0.5f}, {0, 0}, {420, 40});
        fills[i] = fill.GetComponent<Image>();
        fills[i]->type = Image::Type::Filled;
        fills[i]->fillMethod = Image::FillMethod::Horizontal;
        fills[i]->fillAmount = 0.0f;
        // The bar ends 40 right of the header's centre and the count's box starts at 225 - 175 =
        // 50, leaving a gap of 10. The text is a placeholder for both rows.
        counts[i] = &Label(header, "", "0 / 100", {225, y + 1}, {350, 44}, 30, kPale, TextAlign::Left);
        counts[i]->gameObject().SetName(i == 0 ? "DifficultyCount" : "StageCount");
    }

    // Three panels side by side; the middle one is shown and the scroller rotates them.
    GameObject& view = root.CreateChild("Pages");
    // The header spans 190 to 510 below the top, so a top inset of 350 + 180 = 530 leaves 20
    // between them. The 260 at the bottom is the strip for the page arrows.
    RectOf(view).Stretch(60, 260, 60, kHeaderCentre + 180);
    GameObject& viewport = view.CreateChild("Viewport");
    RectOf(viewport).Stretch(0, 0, 0, 0);
    viewport.AddComponent<Mask>().showMaskGraphic = false;
    AddImage(viewport, nullptr, Color::Clear());
    GameObject& content = viewport.CreateChild("Content");
    RectTransform& contentRect = RectOf(content);
    // Anchors reaching to 3 make the content three viewports wide whatever the viewport measures:
    // a view of 960 gives 2880. The layout group shares that out, so a panel is exactly one view
    // wide.
    contentRect.SetAnchors({0, 0}, {3, 1});
    contentRect.SetPivot({0, 0.5f});
    contentRect.SetOffsetMin({0, 0});
    contentRect.SetOffsetMax({0, 0});
    HorizontalLayoutGroup& row = content.AddComponent<HorizontalLayoutGroup>();
    row.childControlWidth = row.childControlHeight = true;
    row.childForceExpandWidth = row.childForceExpandHeight = true;
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    scroll.content = &contentRect;
    scroll.viewport = &RectOf(viewport);
    scroll.vertical = false;
    scroll.horizontal = false; // paged by the arrows and by swipes over the panels
    // Sits on the root and not on the pages, since BuildPagedTransitions fades and switches off
    // the controller's own object, and that has to be the whole select.
    ScrollviewController& paged = root.AddComponent<ScrollviewController>();
    paged.m_GameMenu = ScrollviewController::GameMenu::LevelSelect;
    paged.m_VerticalContentContainer = &content;
    paged.m_HorizontalLayout = &row;
    paged.m_ViewportRectTransform = &RectOf(viewport);
    paged.m_HorizontalScrollRect = &scroll;
    paged.m_DifficultyHeading = &difficulty;
    paged.m_StageText = &stage;
    paged.m_DifficultyProgress = fills[0];
    paged.m_StageProgress = fills[1];
    paged.m_DifficultyProgressText = counts[0];
    paged.m_StageProgressText = counts[1];

    for (int p = 0; p < 3; ++p)
    {
        GameObject& panel = content.CreateChild("Panel " + std::to_string(p));
        RectOf(panel);
        AddImage(panel, nullptr, Color::Clear());
        // The size passed here doesn't last: the stretch that follows ties the plate to its panel,
        // 10 in from either side.
        Put(panel, "Paged/PagePanel.svg", {0.5f, 0.5f}, {0, 0}, {940, 1200})
            .GetComponent<RectTransform>()
            ->Stretch(10, 0, 10, 0);
        GameObject& inner = panel.CreateChild("Viewport");
        RectOf(inner).Stretch(30, 30, 30, 30);
        inner.AddComponent<Mask>().showMaskGraphic = false;
        AddImage(inner, nullptr, Color::Clear());
        GameObject& buttons = inner.CreateChild("Buttons");
        RectOf(buttons).StretchAcrossTop(0);
        auto& grid = buttons.AddComponent<GridLayoutGroup>();
        // A panel of 960 leaves 900 inside its insets, about 880 after padding. Five tiles with
        // their gaps take 5 * 150 + 4 * 16 = 814 and a sixth would need 980, so the rows are five
        // wide.
        grid.cellSize = {150, 175};
        grid.spacing = {16, 20};
        grid.padding = {10, 10, 14, 20};
        grid.childAlignment = TextAnchor::UpperCenter;
        // The grid is as tall as its rows need, which gives the vertical scroll its range.
        buttons.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        // Catches touches in the gaps between the tiles, so a drag can begin there too.
        AddImage(buttons, nullptr, Color::Clear()).raycastTarget = true;
        // Scrolls its own tiles up and down only; the link to the controller is what lets a
        // sideways drag turn the page.
        ScrollviewPassthrough& drag = panel.AddComponent<ScrollviewPassthrough>();
        drag.content = &RectOf(buttons);
        drag.viewport = &RectOf(inner);
        drag.horizontal = false;
        drag.m_ScrollViewController = &paged;
        // A full stage of tiles is built once for each of the three panels. Turning pages gives
        // existing tiles a new state through m_ApplyButton and creates none.
        for (int level = 1; level <= Globals::LEVELS_IN_STAGE; ++level)
            LevelTile::Build(buttons, "Level " + std::to_string(level), 0).m_ScrollviewController = &paged;
        // Both lists grow together, so one index means the same panel in either.
        paged.m_LevelButtonContainers.push_back(&buttons);
        paged.m_VerticalContentItems.push_back(&RectOf(panel));
    }
    paged.m_ApplyButton = [](GameObject& tile, const ScrollviewController::LevelButtonState& state)
    {
        if (auto* script = tile.GetComponent<LevelButtonScript>())
        {
            // The tile gets the look of its difficulty before Initialize fills in its level and
            // state. Objects without the script are passed over.
            LevelTile::Dress(*script, int(state.difficulty));
            script->Initialize(state.level, state.stage, state.unlocked, state.cleared, Color::Black(),
                               state.difficulty);
        }
    };

    // Makes a button and registers it with the controller; the registered list is also where the
    // transitions find what to pop up and shrink. An empty size keeps the picture's own.
    auto arrow = [&](const char* art, glm::vec2 anchor, glm::vec2 at, glm::vec2 size, auto action)
    {
        GameObject& go = Put(root, art, anchor, at, size);
        Button& b = MakeButton(go);
        b.onClick.AddListener(action);
        paged.m_Buttons.push_back(&b);
    };
    arrow("Paged/PageLeft.svg", {0.5f, 0.0f}, {-300, 150}, {}, [&paged] { paged.ScrollLeft(1); });
    arrow("Paged/PageRight.svg", {0.5f, 0.0f}, {300, 150}, {}, [&paged] { paged.ScrollRight(1); });
    // The difficulty controls flank the difficulty's name inside the plate.
    const float difficultyRow = -kHeaderCentre + kDifficultyRow;
    // Children of the select and not of the header, so they are placed from the top edge and pop
    // up with the arrows instead of dropping in with the plate.
    arrow("Paged/DifficultyDown.svg", {0.5f, 1.0f}, {-350, difficultyRow}, {92, 92},
          [&paged] { paged.DecreaseDifficulty(); });
    arrow("Paged/DifficultyUp.svg", {0.5f, 1.0f}, {350, difficultyRow}, {92, 92},
          [&paged] { paged.IncreaseDifficulty(); });
    // Comes last, because it reads the final positions of the header and pages and the complete
    // list of buttons.
    BuildPagedTransitions(paged, RectOf(header), RectOf(view));
    return paged;
}

void SetShown(const std::string& screen)
{
    g_Shown = screen;
}

void BuildScene(Scene& scene)
{
    GameObject& cam = scene.CreateObject("Camera");
    cam.AddComponent<Camera>().backgroundColor = kNavy;
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    CanvasScaler& scaler = canvas.AddComponent<CanvasScaler>();
    scaler.referenceResolution = {1080, 1920};
    scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    // Matches only at the start of the name, so "paged" and "paged-swipe" both count.
    const bool pagedSelect = g_Shown.rfind("paged", 0) == 0;
    Put(canvas, pagedSelect ? "Paged/Backdrop.svg" : "Home/Background.svg", {0.5f, 0.5f}, {0, 0});
    // Done before either screen is built or shown, so what they read is the saved progress.
    SaveLoad::LoadProgress();
    if (pagedSelect)
    {
        ScrollviewController& paged = BuildPagedSelect(canvas);
        // Added once the labels exist and before the select is switched on.
        SceneLocalization::AddLocalization(scene);
        if (g_Shown == "paged-swipe" || g_Shown == "paged-harder")
        {
            // Easy stage 1 or God at the stored stage, then one drag to the right or the harder
            // control a little after the placement.
            const bool swipe = g_Shown == "paged-swipe";
            // Set while the select is still off, so its first activation already works with these
            // values.
            paged.m_FirstVisit = false;
            paged.m_Difficulty = swipe ? Difficult::Easy : Difficult::God;
            // The stored stage counts from 0 and the select from 1: a stored 0 gives 1 and 39
            // gives 40. The clamp keeps a value out of range, such as 57, at 40.
            paged.m_StageNumber =
                swipe ? 1 : std::clamp(PlayerPrefs::GetInt(SaveLoad::kLastStage, 0) + 1, 1, 40);
            paged.gameObject().AddComponent<ScriptedPaging>(swipe);
        }
        // The select has to be active before its entry is started, as the Intro object is a child
        // of it and couldn't run under a parent that is off.
        paged.gameObject().SetActive(true);
        paged.ActivateIntro();
        return;
    }
    GameObject& registry = scene.CreateObject("InstanceController");
    // The shop deals in coins, so the currency controller is in place before it is built; the
    // level select has returned by now and goes without.
    registry.AddComponent<InstanceController>();
    registry.CreateChild("CurrencyController").AddComponent<CurrencyController>();
    ShopMenu& shop = BuildShop(canvas);
    SceneLocalization::AddLocalization(scene);
    // Only "shop-coins" opens the shop the way the currency display does; other names, unknown
    // ones included, open it as from the title page.
    shop.Show(g_Shown == "shop-coins" ? shop.m_FromCurrency : shop.m_FromTitlePage);
    if (g_Shown == "shop-warning")
        scene.CreateObject("Buy").AddComponent<ScriptedPurchase>(shop);
}
} // namespace ShopScreens
