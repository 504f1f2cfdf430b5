/*
 * Builds the settings screen and the language panel as trees of UI objects and wires their buttons
 * to each other. Small helpers make the parts: Art loads a picture, Piece places it, Label adds a
 * translated text, and Screen makes the dimmed full-screen root with its safe area. BuildSettings
 * and BuildLanguage each fill one screen and write what they made into a shared SettingsPanels.
 * BuildSettingsPanels runs both and then adds the handlers that switch between the screens, since
 * those need both roots. The translated texts gather in `fields` on the way.
 */
#include "scenes/SettingsPanel.h"

#include <memory>
#include <string>

#include "audio/AudioController.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/text/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "presentation/SafeArea.h"
#include "presentation/TextFitWidth.h"
#include "ui/DebugPanel.h"
#include "ui/DelayButton.h"
#include "ui/LanguageSelector.h"
#include "ui/SettingsLinks.h"
#include "ui/SettingsMenu.h"
#include "ui/VersionText.h"

using namespace engine;

namespace
{
const Color kDim(0.0f, 0.0f, 0.0f, 0.55f);
const Color kInk = Color::Hex(0x1c2647);

// Nine-slice insets of the art (left, bottom, right, top), as the art's README lists them.
std::shared_ptr<Sprite> Art(const std::string& name, glm::vec4 insets = glm::vec4(0.0f))
{
    // A picture that fails to load comes back as null. Piece still makes its object then, so the
    // layout and the handlers stay in place.
    auto sprite = Sprite::Load("Ui/" + name);
    if (sprite)
        sprite->border = insets;
    return sprite;
}

// Places a picture by its centre, offset by `position` from `anchor`, which is a fraction of the
// parent's box: {1, 0.5} with {-130, 0} lies 130 units in from the right edge. Without a size the
// picture keeps its own, or 100 by 100 when there is no picture. Only the width is tested, so a
// size needs a width above zero to count.
GameObject& Piece(GameObject& parent, const std::string& name, std::shared_ptr<Sprite> sprite,
                  glm::vec2 anchor, glm::vec2 position, glm::vec2 size = {0, 0}, bool sliced = false)
{
    GameObject& go = parent.CreateChild(name);
    // Read here because the sprite is moved into the image below.
    const glm::vec2 natural = sprite ? sprite->size() : glm::vec2(100);
    RectOf(go).Place(anchor, {0.5f, 0.5f}, position, size.x > 0 ? size : natural);
    // Pieces let presses through by default, so an icon or a knob lying on a control does not take
    // the press from it. The switch track, the language rows and the number field turn this back
    // on.
    AddImage(go, std::move(sprite), Color::White(), sliced).raycastTarget = false;
    return go;
}

// A label translated under `key`, fitted to its box.
Text& Label(GameObject& parent, const std::string& key, glm::vec2 position, glm::vec2 box, float size,
            std::vector<LocalizationField>& fields, TextAlign align = TextAlign::Center,
            Color color = Color::White())
{
    GameObject& go = parent.CreateChild("loc_" + key);
    RectOf(go).Place({0.5f, 0.5f}, {0.5f, 0.5f}, position, box);
    Text& text = AddLabel(go, key, size, color, Font::Display(), align);
    // Kept on one line, so that a long translation is handled by TextFitWidth and not by a line
    // break.
    text.style().wrap = false;
    go.AddComponent<TextFitWidth>();
    // The list keeps the address of the text component, so the text has to live as long as the
    // list is used.
    fields.push_back({key, {&text, Font::Display()}});
    return text;
}

// Slides the child "Knob" between two positions and switches the child "TrackOn" by their signs.
// Turning on, from -45 to 45 in 0.2 s, starts with the lit track hidden and shows it at 0.1 s;
// turning off does the reverse. Resting at 45 gives 1 at both keys. The two names have to match
// the pieces SettingsRow makes beneath the animator.
std::shared_ptr<AnimationClip> KnobClip(const char* name, float from, float to, float length)
{
    auto clip = std::make_shared<AnimationClip>(name, length);
    clip->Key("Knob", AnimProperty::PositionX, {{0.0f, from}, {length, to}});
    // The lit track shows from halfway through a slide on, and all along while resting on.
    const float on = to > 0 ? 1.0f : 0.0f;
    const float before = from > 0 ? 1.0f : 0.0f;
    clip->Key("TrackOn", AnimProperty::Active, {{0.0f, before}, {length * 0.5f, on}});
    return clip;
}

// The switch's four states: resting on / off, and the slides between them.
std::shared_ptr<AnimatorController> SwitchController()
{
    // Made on first use and shared by the switches, each of which has an Animator of its own.
    static const std::shared_ptr<AnimatorController> controller = []
    {
        constexpr float kKnob = 45.0f;
        auto c = std::make_shared<AnimatorController>();
        // A resting state starts and ends at the same position, so its clip can be very short. The
        // slides reach their resting state through the exit transitions below.
        c->AddState(SettingsMenu::kToggleOn, KnobClip(SettingsMenu::kToggleOn, kKnob, kKnob, 0.01f));
        c->AddState(SettingsMenu::kToggleOff, KnobClip(SettingsMenu::kToggleOff, -kKnob, -kKnob, 0.01f));
        c->AddState(SettingsMenu::kTurningOn, KnobClip(SettingsMenu::kTurningOn, -kKnob, kKnob, 0.2f));
        c->AddState(SettingsMenu::kTurningOff, KnobClip(SettingsMenu::kTurningOff, kKnob, -kKnob, 0.2f));
        c->AddExitTransition(SettingsMenu::kTurningOn, SettingsMenu::kToggleOn);
        c->AddExitTransition(SettingsMenu::kTurningOff, SettingsMenu::kToggleOff);
        return c;
    }();
    return controller;
}

// The two components of a switch that SettingsMenu is given. Both sit on the track object, and
// these are plain pointers to them.
struct Switch
{
    Toggle* toggle = nullptr;
    Animator* animator = nullptr;
};

// Makes a row of icon, label and switch, centred `y` above the panel's middle. Rows are 150 high
// and the settings screen sets them 170 apart (500, 330, then the language row at 160), which
// leaves gaps of 20.
Switch SettingsRow(GameObject& panel, const char* name, const char* icon, const char* key, float y,
                   std::vector<LocalizationField>& fields)
{
    GameObject& row =
        Piece(panel, name, Art("Settings/Row.svg", {60, 50, 60, 50}), {0.5f, 0.5f}, {0, y}, {900, 150}, true);
    Piece(row, "Icon", Art(icon), {0.0f, 0.5f}, {90, 0});
    Label(row, key, {-40, 0}, {440, 90}, 50, fields, TextAlign::Left);

    GameObject& track = Piece(row, "Switch", Art("Settings/SwitchTrackOff.svg"), {1.0f, 0.5f}, {-130, 0});
    Piece(track, "TrackOn", Art("Settings/SwitchTrackOn.svg"), {0.5f, 0.5f}, {0, 0});
    // Starts at the same 45 as the resting-on clip. The clips drive only the x position, so the
    // height of 2 has to be set here.
    Piece(track, "Knob", Art("Settings/SwitchKnob.svg"), {0.5f, 0.5f}, {45, 2});
    // The track takes presses for the whole switch, as the lit track and the knob on top of it let
    // them through.
    Image& trackImage = *track.GetComponent<Image>();
    trackImage.raycastTarget = true;
    Switch s;
    s.toggle = &track.AddComponent<Toggle>();
    s.toggle->targetGraphic = &trackImage;
    s.animator = &track.AddComponent<Animator>(SwitchController());
    s.animator->unscaledTime = true; // the menu may be open over a paused game
    return s;
}

// Adds a hidden panel with a number field, and the hold that opens it. `holdTarget` receives the
// DelayButton whose event shows the panel, and the panel's own Close button hides it again.
void BuildDebugPanel(GameObject& parent, GameObject& holdTarget, SettingsPanels& out)
{
    GameObject& root = parent.CreateChild("DebugPanel");
    RectOf(root).Stretch();
    AddImage(root, nullptr, kDim);
    GameObject& panel = Piece(root, "Panel", Art("Common/Panel.svg", {96, 96, 96, 96}), {0.5f, 0.5f}, {0, 0},
                              {760, 420}, true);
    GameObject& fieldObject = Piece(panel, "Number", Art("Common/Well.svg", {40, 30, 40, 30}), {0.5f, 0.5f},
                                    {0, 20}, {520, 120}, true);
    fieldObject.GetComponent<Image>()->raycastTarget = true;
    GameObject& textObject = fieldObject.CreateChild("Text");
    RectOf(textObject).Stretch(30, 10, 30, 10);
    Text& text = AddLabel(textObject, "", 56, kInk, Font::Display(), TextAlign::Left);
    // The selection band and the caret are children of the text object, so they share its inset
    // box. Neither takes presses, which are left to the field behind them.
    GameObject& band = textObject.CreateChild("Selection");
    Image& bandImage = AddImage(band, nullptr, Color(0.3f, 0.55f, 1.0f, 0.35f));
    bandImage.raycastTarget = false;
    GameObject& caretObject = textObject.CreateChild("Caret");
    Image& caretImage = AddImage(caretObject, nullptr, kInk);
    caretImage.raycastTarget = false;
    InputField& field = fieldObject.AddComponent<InputField>();
    field.textComponent = &text;
    field.caret = &caretImage;
    field.selection = &bandImage;
    field.SetCharacterLimit(11);
    DebugPanel& debug = root.AddComponent<DebugPanel>();
    debug.m_NumberField = &field;
    GameObject& close = Piece(panel, "Close", Art("Common/CloseButton.svg"), {1.0f, 1.0f}, {-40, -40});
    // Capturing the reference refers to the scene object itself and not to the local name, so the
    // handler works after this function returns, for as long as the object lives.
    MakeButton(close).onClick.AddListener([&root] { root.SetActive(false); });
    root.SetActive(false);

    DelayButton& hold = holdTarget.AddComponent<DelayButton>();
    hold.Event.AddListener([&root] { root.SetActive(true); });
    out.debug = &debug;
}

// Returns the safe area, where the content belongs; the root that shows or hides the screen is its
// parent. The dim layer sits on the root, so it covers the full screen while the content keeps
// within the safe area.
GameObject& Screen(GameObject& parent, const char* name)
{
    GameObject& root = parent.CreateChild(name);
    RectOf(root).Stretch();
    AddImage(root, nullptr, kDim); // takes the presses meant for what lies beneath
    GameObject& safe = root.CreateChild("SafeArea");
    RectOf(safe).Stretch();
    safe.AddComponent<SafeArea>();
    return safe;
}

void BuildSettings(GameObject& parent, AudioController* audio, std::vector<LocalizationField>& fields,
                   SettingsPanels& out)
{
    GameObject& safe = Screen(parent, "SettingsScreen");
    GameObject& root = *safe.parent();
    GameObject& panel = Piece(safe, "Panel", Art("Common/Panel.svg", {96, 96, 96, 96}), {0.5f, 0.5f},
                              {0, -40}, {1000, 1560}, true);
    GameObject& title = Piece(panel, "Header", Art("Lists/HeaderPlate.svg", {60, 50, 60, 50}), {0.5f, 1.0f},
                              {0, 0}, {760, 140}, true);
    Label(title, "settings_heading", {0, 0}, {640, 110}, 62, fields);
    GameObject& close = Piece(panel, "Close", Art("Common/CloseButton.svg"), {1.0f, 1.0f}, {-70, -120});
    out.close = &MakeButton(close);
    out.close->onClick.AddListener([&root] { root.SetActive(false); });

    SettingsMenu& menu = root.AddComponent<SettingsMenu>();
    menu.m_AudioController = audio;
    const Switch music = SettingsRow(panel, "Music", "Settings/IconMusic.svg", "settings_music", 500, fields);
    const Switch sound =
        SettingsRow(panel, "Sound", "Settings/IconEffects.svg", "settings_sound", 330, fields);
    menu.m_MusicToggle = music.toggle;
    menu.m_MusicToggleAnimator = music.animator;
    menu.m_SoundToggle = sound.toggle;
    menu.m_SoundToggleAnimator = sound.animator;
    // Comes after both toggles and both animators are set, since these are what there is to bind.
    menu.BindSwitches();

    GameObject& lang = Piece(panel, "Language", Art("Settings/Row.svg", {60, 50, 60, 50}), {0.5f, 0.5f},
                             {0, 160}, {900, 150}, true);
    Piece(lang, "Icon", Art("Settings/IconLanguage.svg"), {0.0f, 0.5f}, {90, 0});
    Label(lang, "settings_language", {-110, 0}, {300, 90}, 50, fields, TextAlign::Left);
    GameObject& chosen = Piece(lang, "Chosen", Art("Common/ButtonBlue.svg", {64, 64, 64, 60}), {1.0f, 0.5f},
                               {-190, 0}, {320, 110}, true);
    // Not made with Label, because it shows the chosen language and has no fixed key. It starts
    // empty, stays out of `fields` and is handed to the menu.
    GameObject& chosenLabel = chosen.CreateChild("LanguageLabel");
    RectOf(chosenLabel).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 6}, {270, 70});
    Text& chosenText = AddLabel(chosenLabel, "", 40, Color::White(), Font::Display());
    chosenText.style().wrap = false;
    chosenLabel.AddComponent<TextFitWidth>();
    menu.m_LanguageLabel = &chosenText;
    out.openLanguage = &MakeButton(chosen);

    struct Link
    {
        const char* name;
        const char* key;
        const char* address;
        float y;
    };
    const Link links[] = {{"Privacy", "settings_privacy", SettingsLinks::kPrivacyPolicy, -100},
                          {"Terms", "settings_terms", SettingsLinks::kTerms, -250}};
    for (const Link& link : links)
    {
        GameObject& button = Piece(panel, link.name, Art("Settings/LinkButton.svg", {50, 60, 120, 60}),
                                   {0.5f, 0.5f}, {0, link.y}, {820, 120}, true);
        Label(button, link.key, {-50, 6}, {620, 80}, 42, fields);
        // `links` is gone once this function returns, so the handler captures a copy of the
        // address pointer and not the table entry.
        const char* address = link.address;
        MakeButton(button).onClick.AddListener([address] { SettingsLinks::Open(address); });
    }

    // The consent withdrawal's place: the consent flow shows it and listens to the menu.
    GameObject& withdraw = Piece(panel, "WithdrawConsent", Art("Common/ButtonRed.svg", {64, 64, 64, 60}),
                                 {0.5f, 0.5f}, {0, -410}, {820, 130}, true);
    Label(withdraw, "settings_withdraw_consent", {0, 6}, {720, 80}, 42, fields);
    MakeButton(withdraw).onClick.AddListener([&menu] { menu.OnWithdrawConsentClick(); });
    withdraw.SetActive(false);
    out.withdrawConsent = &withdraw;

    GameObject& version = panel.CreateChild("Version");
    RectOf(version).Place({0.5f, 0.0f}, {0.5f, 0.5f}, {0, 70}, {700, 60});
    // Fully transparent, but still an image, so the whole 700 by 60 box can be held and not just
    // the letters.
    Image& versionHit = AddImage(version, nullptr, Color(0, 0, 0, 0)); // the hold area
    versionHit.raycastTarget = true;
    GameObject& versionLabel = version.CreateChild("Text");
    RectOf(versionLabel).Stretch();
    AddLabel(versionLabel, "", 32, Color(1, 1, 1, 0.6f), Font::Condensed());
    version.AddComponent<VersionText>().m_Text = versionLabel.GetComponent<Text>();
    // Where the panel is not allowed, the version text gets no hold and `out.debug` stays null, so
    // it has to be tested before use.
    if (DebugPanel::Allowed())
        BuildDebugPanel(root, version, out);

    out.settings = &root;
    out.menu = &menu;
}

// Builds one radio row per language, with Cancel and Confirm below. Confirm calls ConfirmLanguage
// before it hides the panel; Cancel hides the panel without that call.
void BuildLanguage(GameObject& parent, AudioController* audio, std::vector<LocalizationField>& fields,
                   SettingsPanels& out)
{
    GameObject& safe = Screen(parent, "LanguagePanel");
    GameObject& root = *safe.parent();
    GameObject& panel = Piece(safe, "Panel", Art("Common/Panel.svg", {96, 96, 96, 96}), {0.5f, 0.5f},
                              {0, -20}, {1000, 1500}, true);
    GameObject& title = Piece(panel, "Header", Art("Lists/HeaderPlate.svg", {60, 50, 60, 50}), {0.5f, 1.0f},
                              {0, 0}, {760, 140}, true);
    Label(title, "language_heading", {0, 0}, {640, 110}, 62, fields);

    LanguageSelector& selector = root.AddComponent<LanguageSelector>();
    selector.m_AudioController = audio;
    ToggleGroup& group = panel.AddComponent<ToggleGroup>();
    const std::vector<std::string>& languages = LocalizationController::Languages();
    for (std::size_t i = 0; i < languages.size(); ++i)
    {
        const std::string& language = languages[i];
        // Rows are 120 high and 130 apart: the first is at 470, the seventh at -310. The buttons'
        // top edge is at -530 (half the panel, -750, plus 150 plus 70), so an eighth row, ending
        // at -500, would still fit, while a ninth would run into them.
        const float y = 470.0f - static_cast<float>(i) * 130.0f;
        GameObject& row = Piece(panel, language, Art("Settings/LanguageRow.svg", {50, 44, 50, 44}),
                                {0.5f, 0.5f}, {0, y}, {860, 120}, true);
        row.GetComponent<Image>()->raycastTarget = true;
        Piece(row, "RadioOff", Art("Settings/RadioOff.svg"), {0.0f, 0.5f}, {70, 4});
        // Lies exactly over RadioOff and becomes the toggle's graphic below, while the empty ring
        // stays in place beneath it.
        GameObject& on = Piece(row, "RadioOn", Art("Settings/RadioOn.svg"), {0.0f, 0.5f}, {70, 4});
        Label(row, SettingsMenu::LanguageNameKey(language), {50, 6}, {620, 80}, 46, fields, TextAlign::Left);
        Toggle& toggle = row.AddComponent<Toggle>();
        toggle.targetGraphic = row.GetComponent<Image>();
        toggle.graphic = on.GetComponent<Image>();
        // The rows join one group, which makes them a single choice; the pair stored next tells
        // the selector which language a toggle stands for.
        toggle.SetGroup(&group);
        selector.m_LanguageToggles.push_back({language, &toggle});
    }
    // Runs after the loop, when the list of toggles is complete.
    selector.BindToggles();

    GameObject& cancel = Piece(panel, "Cancel", Art("Common/ButtonGrey.svg", {64, 64, 64, 60}), {0.5f, 0.0f},
                               {-225, 150}, {420, 140}, true);
    Label(cancel, "button_cancel", {0, 8}, {360, 80}, 48, fields);
    out.cancel = &MakeButton(cancel);
    out.cancel->onClick.AddListener([&root] { root.SetActive(false); });
    // The settings screen steps aside while the panel is open (their headers share a place) and
    // comes back, with the language label read again, when it closes.
    GameObject& confirm = Piece(panel, "Confirm", Art("Common/ButtonGreen.svg", {64, 64, 64, 60}),
                                {0.5f, 0.0f}, {225, 150}, {420, 140}, true);
    Label(confirm, "language_confirm", {0, 8}, {360, 80}, 48, fields);
    out.confirm = &MakeButton(confirm);
    out.confirm->onClick.AddListener(
        [&selector, &root]
        {
            selector.ConfirmLanguage();
            root.SetActive(false);
        });

    out.language = &root;
    out.selector = &selector;
}
} // namespace

SettingsPanels BuildSettingsPanels(GameObject& parent, AudioController* audio,
                                   std::vector<LocalizationField>& fields)
{
    SettingsPanels out;
    BuildSettings(parent, audio, fields, out);
    BuildLanguage(parent, audio, fields, out);
    // `out` is a local that is returned, so the handlers capture copies of the two pointers and
    // not `out` itself.
    GameObject* language = out.language;
    GameObject* settings = out.settings;
    out.openLanguage->onClick.AddListener(
        [language, settings]
        {
            settings->SetActive(false);
            language->SetActive(true);
        });
    // These come after the handlers BuildLanguage added. With handlers run in the order they were
    // added, Confirm has set the language by the time the settings screen is shown and reads it.
    for (Button* back : {out.cancel, out.confirm})
        back->onClick.AddListener([settings] { settings->SetActive(true); });
    // Hidden only now, when the components have their fields and the buttons their handlers.
    out.settings->SetActive(false);
    out.language->SetActive(false);
    return out;
}
