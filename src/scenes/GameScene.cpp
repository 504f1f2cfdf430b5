#include "scenes/GameScene.h"

#include "ads/AdsManager.h"
#include "audio/AudioController.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/feedback/FeedbackForm.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "play/Board.h"
#include "play/BoardSprite.h"
#include "play/ExitGuide.h"
#include "play/GameController.h"
#include "play/KeyboardPlay.h"
#include "play/TouchController.h"
#include "play/VehicleTemplate.h"
#include "play/WinTrigger.h"
#include "progress/FeedbackSections.h"
#include "progress/PuzzlesLoader.h"
#include "progress/SaveLoad.h"
#include "progress/SkinManager.h"
#include "scenes/BoostButtons.h"
#include "scenes/InputScript.h"
#include "scenes/MenuScreens.h"
#include "scenes/SceneAudio.h"
#include "scenes/SceneLocalization.h"
#include "shell/InstanceController.h"
#include "shell/ProjectInstaller.h"
#include "ui/UIController.h"

#include <algorithm>
#include <string>
#include <utility>

namespace
{
// Keeps a picture covering the whole camera view, whatever the screen's shape.
class CoverCamera : public engine::Behaviour
{
public:
    void LateUpdate() override { Fit(); }
    void Start() override { Fit(); }

private:
    void Fit()
    {
        auto* picture = gameObject().GetComponent<engine::SpriteRenderer>();
        const engine::Camera* camera = engine::Camera::main();
        if (!picture || !picture->sprite || !camera)
            return;
        const glm::vec2 size = picture->sprite->worldSize();
        if (size.x <= 0.0f || size.y <= 0.0f)
            return;
        const float viewHeight = camera->orthographicSize * 2.0f;
        const float viewWidth = viewHeight * camera->aspect();
        const float scale = std::max(viewWidth / size.x, viewHeight / size.y);
        transform().localScale = glm::vec3(scale, scale, 1.0f);
        glm::vec3 p = camera->transform().position();
        transform().SetPosition({p.x, p.y, 1.0f});
    }
};

// Opens the level asked for on the command line once every component of the scene has started
// (the catalogue is read at its loader's start) and before the first frame is drawn, so the
// first picture is the level's and the menu behind it is never drawn; without one the menu stays.
class LevelLauncher : public engine::Behaviour
{
public:
    LevelLauncher(std::optional<LevelAddress> level, PlayField field) : m_requested(level), m_field(field) {}

    // In the first frame's update: the pictures that follow the camera fit the new skin in
    // their late update, before anything is drawn.
    void Update() override
    {
        if (!m_requested)
            return;
        const LevelAddress level = *std::exchange(m_requested, std::nullopt);
        if (!m_field.gameController)
            return;
        engine::Log::Info("Opening level " + std::string(DifficultName(level.difficulty)) + " " +
                          std::to_string(level.stage) + " " + std::to_string(level.level));
        if (m_field.skinManager)
        {
            m_field.skinManager->changeSkin(int(level.difficulty));
            m_field.skinManager->showCanvas();
        }
        m_field.gameController->LoadLevel(level.difficulty, level.stage, level.level, false);
    }

private:
    std::optional<LevelAddress> m_requested;
    PlayField m_field;
};

// When a level is won the board is switched off at once; a copy of the player's car drives on
// out through the exit so the win reads as the car leaving.
class DriveOut : public engine::Behaviour
{
public:
    explicit DriveOut(PlayField field) : m_field(field) {}

    void Start() override
    {
        if (m_field.gameController)
            m_won =
                m_field.gameController->LevelComplete.Subscribe([this](Difficult, int, int, int) { Play(); });
    }

private:
    static constexpr float SECONDS = 0.55f;
    static constexpr float DISTANCE = 8.0f;

    void Play()
    {
        if (!m_field.board || m_field.board->blocks.empty())
            return;
        const Block* car = m_field.board->blocks.front();
        const auto* body = car ? car->gameObject().GetComponent<engine::SpriteRenderer>() : nullptr;
        if (!body)
            return;
        engine::GameObject& ghost = gameObject().scene().CreateObject("DrivingOut");
        ghost.transform().localPosition = car->transform().position();
        ghost.transform().localRotation = car->transform().rotation();
        ghost.transform().localScale = car->transform().lossyScale();
        auto& picture = ghost.AddComponent<engine::SpriteRenderer>(body->sprite);
        picture.sortingOrder = PlayOrder::VEHICLE;
        const glm::vec3 away = ghost.transform().localPosition + glm::vec3(DISTANCE, 0.0f, 0.0f);
        if (AudioController* audio = AudioController::instance())
            audio->PlaySFXByNameOneShot(SceneAudio::kExitEffect);
        engine::Tween::Move(ghost, away, SECONDS)
            .SetEase(engine::EaseType::easeInQuad)
            .OnComplete([&ghost] { engine::Destroy(ghost); });
    }

    PlayField m_field;
    engine::Subscription m_won;
};

engine::SpriteRenderer& AddPicture(engine::GameObject& object, std::shared_ptr<engine::Sprite> sprite,
                                   int order)
{
    auto& renderer = object.AddComponent<engine::SpriteRenderer>(std::move(sprite));
    renderer.sortingOrder = order;
    return renderer;
}

// The feedback form with the report sections about the stored progress; the control that lets
// the player write feedback sends it.
void AddFeedbackForm(engine::Scene& scene)
{
    engine::GameObject& object = scene.CreateObject("FeedbackForm");
    auto& form = object.AddComponent<engine::FeedbackForm>();
    engine::GameObject& sections = object.CreateChild("Sections");
    // Off while it is wired: a section subscribes to its form when it is enabled.
    sections.SetActive(false);
    auto& progress = sections.AddComponent<DumpProgressV3>();
    progress.form = &form;
    progress.sectionTitle = "Progress";
    progress.sortOrder = 1;
    auto& prefs = sections.AddComponent<DumpPlayerPrefs>();
    prefs.form = &form;
    prefs.sectionTitle = "Player Prefs";
    prefs.sortOrder = 2;
    sections.SetActive(true);
}

// All guides share one set of states.
void AddGuideAnimator(engine::GameObject& guide)
{
    static const std::shared_ptr<engine::AnimatorController> states = ExitGuide::MakeGuideController();
    guide.AddComponent<engine::Animator>(states);
}
} // namespace

// A level asked for on the command line is known before anything is drawn: its skin's backdrop
// (covering the screen) and grid (at the board's scale) are made on worker threads while the
// rest of the scene is built, at the size they will be drawn.
void PrepareSkinArt(const PlayField& field, Difficult difficulty)
{
    if (!field.skinManager)
        return;
    constexpr unsigned kThreads = 8; // nothing is drawn meanwhile
    const int id = field.skinManager->m_SkinNumber >= 0 ? field.skinManager->m_SkinNumber : int(difficulty);
    field.skinManager->PrepareArt(id, PlayFieldLayout::CAMERA_SIZE, kThreads);
}

PlayField BuildPlayField(engine::Scene& scene, engine::GameObject& registry)
{
    // Height of the exit row's centre relative to the board, as the vehicles on it rest.
    const float EXIT_ROW_Y = Board::step * 0.0f + BoardGeometry::HALF_CELL;
    PlayField field;

    engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.transform().localPosition = {0.0f, 0.0f, -10.0f};
    field.camera = &cameraObject.AddComponent<engine::Camera>();
    field.camera->orthographicSize = PlayFieldLayout::CAMERA_SIZE;
    field.camera->backgroundColor = engine::Color::Hex(0x101418);

    // The skin's backdrop sits on its own layer object so the screens can hide it in menus.
    engine::GameObject& skinLayer = scene.CreateObject("Skin");
    engine::GameObject& backdrop = skinLayer.CreateChild("Background");
    auto& background = AddPicture(backdrop, nullptr, PlayOrder::BACKGROUND);
    backdrop.AddComponent<CoverCamera>();

    engine::GameObject& playField = scene.CreateObject("PlayField");
    engine::GameObject& boardObject = playField.CreateChild("Board");
    const ObjectTemplate block2 = MakeVehicleTemplate(VehicleLook::ForLength(2, nullptr, false));
    const ObjectTemplate block3 = MakeVehicleTemplate(VehicleLook::ForLength(3, nullptr, false));
    field.board = &boardObject.AddComponent<Board>(block2, block3);

    engine::GameObject& gridObject = boardObject.CreateChild("Grid");
    gridObject.transform().localPosition = {0.0f, 0.0f, 0.0f};
    auto& grid = AddPicture(gridObject, nullptr, PlayOrder::GRID);
    gridObject.AddComponent<BoardSprite>();

    engine::GameObject& exit = boardObject.CreateChild("Exit");
    exit.transform().localPosition = {PlayFieldLayout::EXIT_TRIGGER_X, EXIT_ROW_Y, 0.0f};
    auto& winTrigger = exit.AddComponent<WinTrigger>();
    winTrigger.m_SFXName = SceneAudio::kWinEffect;
    field.winTrigger = &winTrigger;
    WinTrigger::AddArea(exit, {PlayFieldLayout::EXIT_TRIGGER_WIDTH, PlayFieldLayout::EXIT_TRIGGER_HEIGHT});

    // The guides stand on the exit row, guide g in column g + 2: the cells a car of length two
    // in column g would still have to cross.
    engine::GameObject& guides = playField.CreateChild("ExitGuides");
    // Off while it is wired: the exit guide caches its guides when it is enabled.
    guides.SetActive(false);
    auto& exitGuide = guides.AddComponent<ExitGuide>();
    exitGuide.m_GuideContainer = &guides;
    exitGuide.m_Board = &boardObject.transform();
    const auto arrow = engine::Sprite::Load("Skins/Common/ExitGuide.svg");
    for (int g = 0; g < 4; ++g)
    {
        engine::GameObject& guide = guides.CreateChild("Guide " + std::to_string(g));
        guide.transform().localPosition = {Board::step * float(g + 2 - 3) + BoardGeometry::HALF_CELL,
                                           EXIT_ROW_Y, 0.0f};
        auto& picture = AddPicture(guide, arrow, PlayOrder::GUIDE);
        picture.color = engine::Color(1, 1, 1, 0);
        AddGuideAnimator(guide);
        exitGuide.m_ExitGuides.push_back(&guide);
        guide.SetActive(false);
    }
    guides.SetActive(true);

    auto& skins = playField.AddComponent<SkinManager>();
    skins.m_BoardScript = field.board;
    skins.m_SkinContainer = &skinLayer;
    skins.m_Background = &background;
    skins.m_Grid = &grid;
    skins.m_SkinAssets = SkinManager::LoadGameSkins();
    field.skinManager = &skins;

    field.touchController = &registry.CreateChild("TouchController").AddComponent<TouchController>();
    auto& game = registry.CreateChild("GameController").AddComponent<GameController>();
    game.board = field.board;
    game.m_ExitGuide = &exitGuide;
    game.skinManager = &skins;
    game.m_BGMName = SceneAudio::kGameMusic;
    field.gameController = &game;
    field.exitGuide = &exitGuide;

    playField.AddComponent<DriveOut>(field);
    field.keyboard = &playField.AddComponent<KeyboardPlay>();
    field.keyboard->game = &game;

    // Nothing is in play until a level is loaded.
    boardObject.SetActive(false);
    return field;
}

void BuildGameScene(engine::Scene& scene, const GameSceneDef& def)
{
    // Controllers are created beneath this object so that the registry finds them.
    engine::GameObject& registry = scene.CreateObject("InstanceController");
    registry.AddComponent<InstanceController>();
    // Reads the catalogue at its start and then lives across scene loads; a second one made by
    // a reload of this scene removes itself.
    scene.CreateObject("PuzzlesLoader").AddComponent<PuzzlesLoader>();
    // Before the play field: the game controller listens to it from its creation.
    registry.CreateChild("AdsManager").AddComponent<AdsManager>();
    AudioController& audio = SceneAudio::AddAudioController(registry);
    const PlayField field = BuildPlayField(scene, registry);
    if (def.startLevel)
        PrepareSkinArt(field, def.startLevel->difficulty);
    field.gameController->m_AudioController = &audio;
    field.winTrigger->m_AudioController = &audio;
    const BoostButtons boosts = BuildBoostButtons(scene, registry, *field.board);
    // The win effect is the exit trigger's; the popup brings the win music.
    boosts.ui->m_UseLegacyLevelSelect = def.legacyLevelSelect;
    BuildMenuScreens(scene, *boosts.ui, field, audio);
    AddFeedbackForm(scene);
    AddInputScriptPlayer(scene, def.inputScript);
    scene.CreateObject("LevelLauncher").AddComponent<LevelLauncher>(def.startLevel, field);
    SceneLocalization::AddLocalization(scene);
    ProjectInstaller::Context().InjectScene(scene);
}
