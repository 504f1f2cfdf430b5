/*
 * Builds an interface screen whose controls report to one controller on a separate audio object.
 * Each builder makes a control's objects and adds a listener that holds references to the
 * controller and, where needed, to the parts it changes; these must live as long as the control. A
 * tap runs from the listener to the controller, which sets a mixer level or plays a clip by name
 * and writes the status line. The two switches start on without notifying, so building the screen
 * makes no click and keeps the first status text.
 */
#include "scenes/DemoUi.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiTween.h"

using namespace engine;

namespace
{
const Color kBackground = Color::Hex(0x141a26);
const Color kPanel = Color::Hex(0x222b3b);
const Color kPanelLight = Color::Hex(0x2e3a4f);
const Color kAccent = Color::Hex(0xf2b134);
const Color kOff = Color::Hex(0x4a5568);
const Color kMuted = Color::Hex(0x9aa6b8);

// A border above zero keeps that much of the sprite's edge unstretched, so one drawing can serve
// boxes of different sizes.
std::shared_ptr<Sprite> Art(const char* name, float border = 0.0f)
{
    return LoadSprite(std::string("Demo/Ui/") + name, border);
}

std::shared_ptr<Sprite> Rounded()
{
    return Art("rounded.svg", 28.0f);
}

// Plays the menu music and the effects, and keeps the mixer's levels in step with the switches.
class DemoUiController : public Behaviour
{
public:
    std::shared_ptr<AudioMixer> mixer = AudioMixer::CreateDefault();
    AudioSource* music = nullptr;
    AudioSource* effects = nullptr;
    Ref<Text> status;

    // Two sources on two mixer groups let music and effects be silenced apart. Both pointers are
    // null until this has run, and Start and Effect use them unchecked.
    void Awake() override
    {
        music = &gameObject().AddComponent<AudioSource>();
        music->outputAudioMixerGroup = mixer->FindGroup("BGM");
        music->loop = true;
        music->clip = AudioClip::Load("Audio/main");
        effects = &gameObject().AddComponent<AudioSource>();
        effects->outputAudioMixerGroup = mixer->FindGroup("SFX");
        // These names are the keys Effect looks up, so a new sound has to be listed here before it
        // can be played.
        for (const char* name : {"start_game", "toggle_on", "toggle_off", "confirm", "swoosh"})
            m_clips.emplace_back(name, AudioClip::Load(std::string("Audio/") + name));
    }
    void Start() override { music->Play(); }

    // Scans the loaded clips for the name; an unknown name or a clip that is null plays nothing.
    void Effect(const std::string& name)
    {
        for (auto& [n, clip] : m_clips)
            if (n == name && clip)
                effects->PlayOneShot(clip);
    }
    // Only the group's level changes. The source plays on, so switching the music back on picks it
    // up further into the track, not at its start.
    void SetMusic(bool on)
    {
        mixer->SetFloat("BGMVolume", on ? 0.0f : kSilenceDb);
        Effect(on ? "toggle_on" : "toggle_off");
        Say(on ? "Music on" : "Music off");
    }
    // The level is set before the click plays, so switching on is confirmed by a sound at full
    // level.
    void SetEffects(bool on)
    {
        mixer->SetFloat("SFXVolume", on ? 0.0f : kSilenceDb);
        Effect(on ? "toggle_on" : "toggle_off");
        Say(on ? "Sound effects on" : "Sound effects off");
    }
    void Say(const std::string& text)
    {
        if (Text* t = status.get())
            t->SetText(text);
    }

private:
    std::vector<std::pair<std::string, std::shared_ptr<AudioClip>>> m_clips;
};

// A column of the control row: a caption over a control area.
GameObject& Column(GameObject& row, const char* name, const char* caption)
{
    GameObject& column = row.CreateChild(name);
    RectOf(column);
    // Equal weights share the row evenly. Of its 1000 units, 48 go to padding and 32 to spacing,
    // which leaves 920, about 306 a column, so the 300-wide drop-down just fits.
    column.AddComponent<LayoutElement>().flexibleWidth = 1;
    GameObject& label = column.CreateChild("Caption");
    RectTransform& lr = RectOf(label);
    lr.StretchAcrossTop(60);
    AddLabel(label, caption, 38, kMuted, Font::Condensed());
    return column;
}

// The area under a column's caption.
GameObject& ControlArea(GameObject& column)
{
    GameObject& area = column.CreateChild("Control");
    RectOf(area).Stretch(0, 0, 0, 70);
    return area;
}

void BuildToggle(GameObject& column, DemoUiController& controller)
{
    GameObject& area = ControlArea(column);
    GameObject& box = area.CreateChild("Box");
    RectOf(box).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {96, 96});
    // The box takes the taps and starts in the on colour, to match the on state set below; the
    // checkmark lets taps through to it.
    Image& boxImage = AddImage(box, Rounded(), kAccent, true);
    GameObject& check = box.CreateChild("Checkmark");
    RectOf(check).Stretch(14, 14, 14, 14);
    Image& checkImage = AddImage(check, Art("check.svg"), kBackground);
    checkImage.raycastTarget = false;
    Toggle& toggle = box.AddComponent<Toggle>();
    toggle.targetGraphic = &boxImage;
    toggle.graphic = &checkImage;
    toggle.SetIsOnWithoutNotify(true);
    toggle.onValueChanged.AddListener(
        [&controller, &boxImage](bool on)
        {
            // The toggle handles the checkmark through its graphic, but the box's own colour has
            // to be changed here.
            boxImage.color = on ? kAccent : kOff;
            controller.SetEffects(on);
        });
}

void BuildDropdown(GameObject& column, DemoUiController& controller)
{
    GameObject& area = ControlArea(column);
    GameObject& root = area.CreateChild("Difficulty");
    RectOf(root).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 96});
    AddImage(root, Rounded(), kPanelLight, true);
    Dropdown& dropdown = root.AddComponent<Dropdown>();

    GameObject& caption = root.CreateChild("Label");
    // The 70 left free on the right holds the arrow, which takes 48 plus 18 from the edge, 66 in
    // all.
    RectOf(caption).Stretch(28, 0, 70, 0);
    dropdown.captionText = &AddLabel(caption, "", 42, Color::White(), Font::Display(), TextAlign::Left);
    GameObject& arrow = root.CreateChild("Arrow");
    RectOf(arrow).Place({1, 0.5f}, {1, 0.5f}, {-18, 0}, {48, 48});
    AddImage(arrow, Art("arrow.svg"), kAccent).raycastTarget = false;

    // The list's template: a panel under the drop-down with one entry.
    GameObject& tpl = root.CreateChild("Template");
    RectTransform& tplRect = RectOf(tpl);
    // Anchored along the drop-down's bottom edge with the pivot at its own top, the list hangs 10
    // below it. The width adds to the parent's: 300 + 60 = 360.
    tplRect.SetAnchors({0, 0}, {1, 0});
    tplRect.SetPivot({0.5f, 1});
    tplRect.SetSizeDelta({60, 520});
    tplRect.SetAnchoredPosition({0, -10});
    AddImage(tpl, Rounded(), kPanelLight, true);
    GameObject& viewport = tpl.CreateChild("Viewport");
    RectOf(viewport).Stretch(10, 10, 10, 10);
    viewport.AddComponent<Mask>();
    GameObject& content = viewport.CreateChild("Content");
    RectTransform& contentRect = RectOf(content);
    contentRect.StretchAcrossTop(84);
    ScrollRect& scroll = tpl.AddComponent<ScrollRect>();
    scroll.content = &contentRect;
    scroll.viewport = &RectOf(viewport);
    scroll.horizontal = false;
    scroll.movementType = ScrollRect::MovementType::Clamped;

    GameObject& item = content.CreateChild("Item");
    RectTransform& itemRect = RectOf(item);
    itemRect.StretchAcrossTop(84);
    GameObject& background = item.CreateChild("Item Background");
    RectOf(background).Stretch(0, 4, 0, 4);
    Image& backgroundImage = AddImage(background, Rounded(), kPanelLight, true);
    GameObject& check = item.CreateChild("Item Checkmark");
    RectOf(check).Place({0, 0.5f}, {0, 0.5f}, {16, 0}, {44, 44});
    Image& checkImage = AddImage(check, Art("check.svg"), kAccent);
    checkImage.raycastTarget = false;
    GameObject& label = item.CreateChild("Item Label");
    RectOf(label).Stretch(76, 0, 10, 0);
    Text& labelText = AddLabel(label, "", 40, Color::White(), Font::Condensed(), TextAlign::Left);
    Toggle& toggle = item.AddComponent<Toggle>();
    toggle.targetGraphic = &backgroundImage;
    toggle.graphic = &checkImage;
    toggle.colors.highlightedColor = Color::Hex(0x3b4a63);
    toggle.colors.normalColor = Color::Hex(0x2e3a4f);
    toggle.colors.colorMultiplier = 1.0f;
    // The toggle's state colours multiply the image's own colour, so the image must be white for
    // them to show as given; kPanelLight would darken them.
    backgroundImage.color = Color::White();
    // The template only serves as a pattern for the opened list, so it is hidden once its parts
    // are complete.
    tpl.SetActive(false);

    dropdown.templateRect = &tplRect;
    dropdown.itemText = &labelText;
    dropdown.AddOptions({"Easy", "Normal", "Hard", "Super", "Special", "God"});
    dropdown.onValueChanged.AddListener(
        [&controller, &dropdown](int value)
        {
            controller.Effect("confirm");
            // The value is an index in the order of AddOptions: picking Hard passes 2 and reads
            // that option's text back.
            controller.Say("Difficulty: " + dropdown.options[static_cast<std::size_t>(value)].text);
        });
}

// Knob centre from the track's left end, on and off.
constexpr float kKnobOn = 170.0f - 44.0f;
// Both ends keep the centre 44, half the track's height, from the edge. The 68-wide knob covers 92
// to 160 when on and 10 to 78 when off, a gap of 10 either way.
constexpr float kKnobOff = 44.0f;

void BuildMusicSwitch(GameObject& column, DemoUiController& controller)
{
    GameObject& area = ControlArea(column);
    GameObject& track = area.CreateChild("Switch");
    RectOf(track).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {170, 88});
    Image& trackImage = AddImage(track, Art("pill.svg", 44.0f), kAccent, true);
    GameObject& knob = track.CreateChild("Knob");
    RectTransform& knobRect = RectOf(knob);
    // Anchored to the track's left end, because both knob positions count from there. Position,
    // accent colours and the on state set below must agree at the start.
    knobRect.Place({0, 0.5f}, {0.5f, 0.5f}, {kKnobOn, 0}, {68, 68});
    Image& knobImage = AddImage(knob, Art("knob.svg"), Color::White());
    knobImage.raycastTarget = false;
    GameObject& note = knob.CreateChild("Note");
    RectOf(note).Stretch(16, 16, 16, 16);
    AddImage(note, Art("note.svg"), kAccent).raycastTarget = false;
    Toggle& toggle = track.AddComponent<Toggle>();
    toggle.targetGraphic = &trackImage;
    toggle.SetIsOnWithoutNotify(true);
    toggle.onValueChanged.AddListener(
        [&controller, &trackImage, &knobRect, &note](bool on)
        {
            // The knob slides across and the colours follow it.
            Tween::Cancel(knobRect.gameObject());
            // After a quick second tap the cancelled slide has stopped midway; the new one starts
            // from there, so two slides never pull at the knob.
            UiTween::AnchoredX(knobRect, on ? kKnobOn : kKnobOff, 0.15f).SetEase(EaseType::easeOutQuad);
            UiTween::ColorTo(trackImage, on ? kAccent : kOff, 0.15f);
            if (auto* noteImage = note.GetComponent<Image>())
                UiTween::ColorTo(*noteImage, on ? kAccent : kOff, 0.15f);
            controller.SetMusic(on);
        });
}

void BuildLevelGrid(GameObject& canvas, DemoUiController& controller)
{
    GameObject& view = canvas.CreateChild("Levels");
    // The 600 at the top clears the status line, which ends at 475 + 90 = 565.
    RectOf(view).Stretch(40, 60, 40, 600);
    AddImage(view, Rounded(), kPanel, true);
    GameObject& viewport = view.CreateChild("Viewport");
    RectTransform& viewportRect = RectOf(viewport);
    viewportRect.Stretch(12, 12, 12, 12);
    viewport.AddComponent<Mask>();
    GameObject& content = viewport.CreateChild("Content");
    RectTransform& contentRect = RectOf(content);
    // Starts at height 0; the size fitter below takes the height from the grid, which gives the
    // scroll view its range.
    contentRect.StretchAcrossTop(0);
    auto& grid = content.AddComponent<GridLayoutGroup>();
    // Five columns fit exactly: 1080 less 80 for the view, 24 for the viewport and 48 for padding
    // is 928, and so is 5 x 168 + 4 x 22. A wider cell or margin drops the grid to four. The 100
    // levels then make 20 rows, 3826 high with gaps and padding.
    grid.cellSize = {168, 168};
    grid.spacing = {22, 22};
    grid.padding = {24, 24, 24, 24};
    grid.childAlignment = TextAnchor::UpperCenter;
    content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    // The content catches drags between the buttons too.
    Image& catcher = AddImage(content, nullptr, Color::Clear());
    catcher.raycastTarget = true;

    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    scroll.content = &contentRect;
    scroll.viewport = &viewportRect;
    scroll.horizontal = false;

    // Five colour bands of twenty levels, like the difficulties of the game.
    const Color bands[] = {Color::Hex(0x3cc6b8), Color::Hex(0x4c9be8), Color::Hex(0x8e6cf0),
                           Color::Hex(0xe8703c), Color::Hex(0xe8453c)};
    for (int level = 1; level <= 100; ++level)
    {
        GameObject& button = content.CreateChild("Level " + std::to_string(level));
        RectOf(button);
        // Integer division picks the band: levels 1 to 20 give 0, 21 gives 1 and 100 gives 4.
        // Level 101 would read past the five colours, so the loop's limit and the array must grow
        // together.
        Image& image = AddImage(button, Rounded(), bands[(level - 1) / 20], true);
        Button& b = button.AddComponent<Button>();
        b.targetGraphic = &image;
        // The level is captured by value, since the loop variable is gone by the time a button is
        // tapped.
        b.onClick.AddListener(
            [&controller, level]
            {
                controller.Effect("start_game");
                controller.Say("Level " + std::to_string(level));
            });
        GameObject& label = button.CreateChild("Number");
        RectOf(label).Stretch(0, 6, 0, 0);
        AddLabel(label, std::to_string(level), 64, Color::White(), Font::Display());
    }
}
} // namespace

void BuildDemoUiScene(Scene& scene)
{
    GameObject& canvasObject = scene.CreateObject("Interface");
    canvasObject.AddComponent<Canvas>();
    CanvasScaler& scaler = canvasObject.AddComponent<CanvasScaler>();
    scaler.referenceResolution = {1080, 1920};
    // Zero matches the width alone: the canvas stays 1080 units wide on every screen and only its
    // height varies, which the level grid absorbs by stretching.
    scaler.matchWidthOrHeight = 0.0f;

    // Created before the other children so that it draws behind them.
    GameObject& background = canvasObject.CreateChild("Background");
    RectOf(background).Stretch();
    AddImage(background, nullptr, kBackground).raycastTarget = false;

    GameObject& audio = scene.CreateObject("Audio");
    DemoUiController& controller = audio.AddComponent<DemoUiController>();

    GameObject& title = canvasObject.CreateChild("Title");
    RectTransform& titleRect = RectOf(title);
    titleRect.StretchAcrossTop(120, 60, 40);
    AddLabel(title, "GRIDLOCK  INTERFACE", 76, kAccent, Font::Display());

    GameObject& row = canvasObject.CreateChild("Controls");
    RectTransform& rowRect = RectOf(row);
    // Covers 200 to 450 from the top, between the title, which ends at 180, and the status line,
    // which starts at 475.
    rowRect.StretchAcrossTop(250, 200, 40);
    AddImage(row, Rounded(), kPanel, true).raycastTarget = false;
    auto& layout = row.AddComponent<HorizontalLayoutGroup>();
    layout.padding = {24, 24, 24, 24};
    layout.spacing = 16;

    GameObject& status = canvasObject.CreateChild("Status");
    RectTransform& statusRect = RectOf(status);
    statusRect.StretchAcrossTop(90, 475, 40);
    controller.status = &AddLabel(status, "Tap a level, or drag the list", 44, kMuted, Font::Condensed());

    // The layout group places the columns from left to right in the order they are created here.
    BuildToggle(Column(row, "Effects", "Sound effects"), controller);
    BuildDropdown(Column(row, "DifficultyColumn", "Difficulty"), controller);
    BuildMusicSwitch(Column(row, "Music", "Music"), controller);
    BuildLevelGrid(canvasObject, controller);
}
