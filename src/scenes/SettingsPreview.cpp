/*
 * Recognises the two preview names and builds the scene that shows one of them. The panels are
 * built over a touch-transparent backdrop, then the localisation is added, and only then is the
 * chosen panel switched on.
 */
#include "scenes/SettingsPreview.h"

#include <vector>

#include "audio/AudioController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuild.h"
#include "scenes/SceneAudio.h"
#include "scenes/SceneLocalization.h"
#include "scenes/SettingsPanel.h"

using namespace engine;

bool IsPreviewScreen(const std::string& screen)
{
    return screen == "settings" || screen == "language";
}

// A name other than "language" opens the settings panel, so an unknown one gives no error here;
// IsPreviewScreen is the check for that, and it matches case exactly.
void BuildSettingsPreviewScene(Scene& scene, const std::string& screen)
{
    GameObject& controllers = scene.CreateObject("Controllers");
    AudioController& audio = SceneAudio::AddAudioController(controllers);

    GameObject& canvasObject = scene.CreateObject("Interface");
    canvasObject.AddComponent<Canvas>();
    CanvasScaler& scaler = canvasObject.AddComponent<CanvasScaler>();
    scaler.referenceResolution = {1080, 1920};
    scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    GameObject& backdrop = canvasObject.CreateChild("Backdrop");
    RectOf(backdrop).Stretch();
    AddImage(backdrop, nullptr, Color::Hex(0x1c2647)).raycastTarget = false;
    GameObject& art = backdrop.CreateChild("Art");
    RectOf(art).Stretch();
    AddImage(art, LoadSprite("Ui/Home/Background.svg"), Color::White()).raycastTarget = false;

    std::vector<LocalizationField> fields;
    // Building the panels collects their text fields in `fields`; the next call moves the list
    // away, so it must not be read afterwards.
    SettingsPanels panels = BuildSettingsPanels(canvasObject, &audio, fields);
    SceneLocalization::AddLocalization(scene, std::move(fields));
    // Shown once the texts are in the player's language, as the menu opens them.
    (screen == "language" ? panels.language : panels.settings)->SetActive(true);
}
