// The play field end to end: the Game scene's board, controllers and exit, driven by injected
// touches exactly as a finger (or the mouse) drives them, on a tall phone screen where the board
// is scaled down.
#include "PlayFixtures.h"

#include "audio/AudioController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "scenes/SceneAudio.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "play/Board.h"
#include "play/ExitGuide.h"
#include "play/GameController.h"
#include "play/KeyboardPlay.h"
#include "play/TouchController.h"
#include "progress/SkinManager.h"
#include "scenes/GameScene.h"
#include "shell/InstanceController.h"
#include "solver/OptimalSearch.h"

#include <memory>

using playtest::EngineTest;

namespace
{
constexpr float FRAME = 1.0f / 60.0f;

// Three small puzzles whose par comes from the optimal search itself.
std::vector<PuzzlesLoader::Puzzle> SolvedCatalogue()
{
    const char* boards[] = {
        "0,2,1,1,2 2,1,0,0,3 4,0,0,0,2 0,4,1,0,3",
        "1,2,1,1,2 3,1,0,0,2 3,3,1,0,2 5,0,0,0,3 0,0,1,0,3",
        "0,2,1,1,2 2,0,0,0,2 3,1,0,0,3 0,3,1,0,3 4,4,0,0,2 5,0,0,0,3",
    };
    std::vector<PuzzlesLoader::Puzzle> records;
    for (const char* text : boards)
    {
        const ParsedBoard parsed = ParseBoardString(text);
        const OptimalResult best = FindOptimalSolution(parsed.vehicles);
        records.push_back(
            {best.moves, 0, text, FormatBoardString(best.solvedLayout), int(records.size()) + 1});
    }
    records.insert(records.begin(), records.front());
    return records;
}

struct PlayFieldTest : EngineTest
{
    void SetUp() override
    {
        EngineTest::SetUp();
        playtest::UseCatalogue(SolvedCatalogue());
        engine::Screen::SetSize(1080, 2340); // the board is scaled to about 0.82 here
        // Fed by the test instead of a window; it leaves the Runtime with the test.
        m_input = std::make_unique<engine::InputSystem>();
        engine::Runtime::Get().AddSystem(m_input.get());
        engine::GameObject& registry = scene().CreateObject("InstanceController");
        registry.AddComponent<InstanceController>();
        field = BuildPlayField(scene(), registry);
        Frame(); // Start, and the game controller finds the touch controller
        Frame();
        m_Complete =
            game().LevelComplete.Subscribe([this](Difficult, int, int, int m) { completions.push_back(m); });
        m_Move = game().OnMove.Subscribe([this](Difficult, int, int, int) { ++onMoves; });
    }
    void TearDown() override
    {
        m_input.reset();
        engine::Input::Reset();
        engine::Screen::SetSize(540, 960);
        EngineTest::TearDown();
    }

    GameController& game() { return *field.gameController; }
    Board& board() { return *field.board; }

    void Frame(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            engine::Runtime::Get().Step(FRAME);
    }

    void Load(int level)
    {
        field.skinManager->changeSkin(0);
        game().LoadLevel(Difficult::Easy, 1, level, false);
        Frame();
    }

    // Where a point given relative to the board appears on the screen.
    glm::vec2 Screen(glm::vec3 boardLocal)
    {
        const glm::vec3 world = board().transform().TransformPoint(boardLocal);
        const glm::vec3 screen = field.camera->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }

    // Drags with finger `finger` from the vehicle's resting place by `cells` along its axis
    // (right / up positive), in `steps` frames, optionally back again, then lifts the finger and
    // lets the snap finish.
    void Drag(const Block& block, float cells, int finger = 0, bool returnHome = false, int steps = 8)
    {
        const glm::vec3 start = Board::GetWorldPosition(block);
        const glm::vec3 axis = block.isHorizontal ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        engine::Input::FingerDown(finger, Screen(start));
        Frame();
        for (int i = 1; i <= steps; ++i)
        {
            engine::Input::FingerMove(finger,
                                      Screen(start + axis * (Board::step * cells * float(i) / float(steps))));
            Frame();
        }
        if (returnHome)
            for (int i = steps - 1; i >= 0; --i)
            {
                engine::Input::FingerMove(
                    finger, Screen(start + axis * (Board::step * cells * float(i) / float(steps))));
                Frame();
            }
        engine::Input::FingerUp(finger, Screen(start + axis * (returnHome ? 0.0f : Board::step * cells)));
        Frame(15); // 0.25 s: the 0.15 s snap is over
    }

    PlayField field;
    std::vector<int> completions;
    int onMoves = 0;
    std::unique_ptr<engine::InputSystem> m_input;
    engine::Subscription m_Complete;
    engine::Subscription m_Move;
};

// Right / up count positive along a vehicle's axis.
float SignedCells(const OptimalMove& move)
{
    const bool positive = move.direction == Directions::RIGHT || move.direction == Directions::UP;
    return positive ? float(move.distance) : -float(move.distance);
}
} // namespace

TEST_F(PlayFieldTest, PlayingTheOptimalSolutionByTouchWinsInExactlyMinmove)
{
    for (int level = 1; level <= 3; ++level)
    {
        completions.clear();
        onMoves = 0;
        Load(level);
        const PuzzlesLoader::Puzzle& record = PuzzlesLoader::boardsData.at(std::size_t(level));
        const OptimalResult best = FindOptimalSolution(ParseBoardString(record.board).vehicles);
        ASSERT_TRUE(best.solvable);
        ASSERT_EQ(GameController::m_MinimumMoves, best.moves);

        for (const OptimalMove& move : best.solution)
        {
            ASSERT_TRUE(completions.empty()) << "won before the last move, level " << level;
            Drag(*board().blocks[std::size_t(move.vehicle - 1)], SignedCells(move));
        }
        ASSERT_EQ(completions.size(), 1u) << "level " << level;
        EXPECT_EQ(completions[0], record.minmove) << "level " << level;
        EXPECT_EQ(game().moves, record.minmove);
        EXPECT_EQ(GameController::m_MovesTaken, record.minmove);
        EXPECT_EQ(onMoves, record.minmove);
        EXPECT_FALSE(board().gameObject().activeSelf()) << "the board is switched off on a win";
    }
    // The car drives on out of the exit after the last win, then is gone.
    engine::GameObject* ghost = scene().Find("DrivingOut");
    ASSERT_TRUE(ghost);
    const float x = ghost->transform().position().x;
    Frame(3);
    EXPECT_GT(ghost->transform().position().x, x);
    Frame(40);
    EXPECT_FALSE(scene().Find("DrivingOut"));
}

TEST_F(PlayFieldTest, TheHeldVehicleFollowsTheFingerOnTheScaledBoardAndStopsAtItsLimits)
{
    Load(1); // the truck in column 2 (rows 1-3) may rise one cell and cannot go down
    ASSERT_LT(board().transform().localScale.x, 0.9f);
    Block& truck = *board().blocks[1];
    const glm::vec3 start = Board::GetWorldPosition(truck);
    const auto range = board().GetMoveRange(truck);
    ASSERT_NEAR(range[0], start.y + Board::step, 1e-5f);
    ASSERT_NEAR(range[1], start.y, 1e-5f);

    engine::Input::FingerDown(0, Screen(start));
    Frame();
    // Half a cell up in the board's own units: the truck's centre must sit under the finger.
    engine::Input::FingerMove(0, Screen(start + glm::vec3(0, Board::step * 0.5f, 0)));
    Frame();
    EXPECT_NEAR(truck.transform().localPosition.y, start.y + Board::step * 0.5f, 1e-3f);
    EXPECT_NEAR(truck.transform().localPosition.x, start.x, 1e-5f) << "it moves along its axis only";
    // Far past either limit: held at the limit.
    engine::Input::FingerMove(0, Screen(start + glm::vec3(0.7f, Board::step * 4.0f, 0)));
    Frame();
    EXPECT_NEAR(truck.transform().localPosition.y, range[0], 1e-5f);
    engine::Input::FingerMove(0, Screen(start - glm::vec3(0, Board::step * 4.0f, 0)));
    Frame();
    EXPECT_NEAR(truck.transform().localPosition.y, range[1], 1e-5f);
    engine::Input::FingerMove(0, Screen(start + glm::vec3(0, Board::step * 0.7f, 0)));
    Frame();
    engine::Input::FingerUp(0, Screen(start + glm::vec3(0, Board::step * 0.7f, 0)));
    Frame(15);
    EXPECT_EQ(truck.row, 2);
    EXPECT_NEAR(truck.transform().localPosition.y, Board::GetWorldPosition(truck).y, 1e-4f) << "snapped home";
    EXPECT_EQ(game().moves, 1);
}

TEST_F(PlayFieldTest, DragsThatEndInTheirOwnCellCountNoMove)
{
    Load(1);
    Block& truck = *board().blocks[1];
    const std::string before = board().getHash();

    Drag(truck, 1.0f, 0, /*returnHome=*/true);                            // there and back
    Drag(truck, 0.4f);                                                    // released nearer home
    engine::Input::FingerDown(0, Screen(Board::GetWorldPosition(truck))); // a tap
    Frame();
    engine::Input::FingerUp(0, Screen(Board::GetWorldPosition(truck)));
    Frame(15);

    EXPECT_EQ(board().getHash(), before);
    EXPECT_EQ(game().moves, 0);
    EXPECT_EQ(GameController::m_MovesTaken, 0);
    EXPECT_EQ(onMoves, 0);

    Drag(truck, 0.6f); // nearer the next cell: one move
    EXPECT_EQ(game().moves, 1);
    EXPECT_EQ(GameController::m_MovesTaken, 1);
    EXPECT_EQ(onMoves, 1);
    EXPECT_EQ(truck.row, 2);
}

TEST_F(PlayFieldTest, AMoveSoundsTheMoveEffectADragHomeDoesNot)
{
    engine::GameObject& registry = *scene().Find("InstanceController");
    AudioController& audio = SceneAudio::AddAudioController(registry);
    game().m_AudioController = &audio;
    Frame();
    Load(1);
    Block& truck = *board().blocks[1];
    Drag(truck, 1.0f, 0, /*returnHome=*/true);
    EXPECT_FALSE(audio._sfxSourcePrimary->clip);
    Drag(truck, 0.6f);
    ASSERT_TRUE(audio._sfxSourcePrimary->clip);
    EXPECT_EQ(audio._sfxSourcePrimary->clip->name(), "move_car");
}

TEST_F(PlayFieldTest, ASecondFingerIsIgnoredForItsWholeLife)
{
    Load(1);
    Block& car = *board().blocks[0];
    Block& lowTruck = *board().blocks[3];
    const glm::vec3 carHome = Board::GetWorldPosition(car);
    const glm::vec3 truckHome = Board::GetWorldPosition(lowTruck);

    engine::Input::FingerDown(0, Screen(carHome));
    Frame();
    engine::Input::FingerDown(1, Screen(truckHome));
    Frame();
    engine::Input::FingerMove(1, Screen(truckHome + glm::vec3(Board::step * 3, 0, 0)));
    Frame();
    EXPECT_EQ(game().heldBlock(), &car);
    EXPECT_NEAR(lowTruck.transform().localPosition.x, truckHome.x, 1e-5f);

    engine::Input::FingerUp(0, Screen(carHome));
    Frame();
    // The first finger is gone; the second is still not admitted.
    engine::Input::FingerMove(1, Screen(truckHome + glm::vec3(Board::step * 2, 0, 0)));
    Frame();
    engine::Input::FingerUp(1, Screen(truckHome + glm::vec3(Board::step * 2, 0, 0)));
    Frame(15);
    EXPECT_EQ(lowTruck.column, 0);
    EXPECT_EQ(game().moves, 0);
}

TEST_F(PlayFieldTest, ExitGuidesStandOnTheExitRowAndADragHidesThem)
{
    Load(1); // the car stands in columns 0-1
    Block& car = *board().blocks[0];
    field.exitGuide->ShowExitGuides(car);
    Frame();
    for (int g = 0; g < 4; ++g)
    {
        engine::GameObject& guide = *field.exitGuide->m_ExitGuides[std::size_t(g)];
        ASSERT_TRUE(guide.activeInHierarchy()) << "guide " << g;
        EXPECT_EQ(guide.GetComponent<engine::Animator>()->currentState(),
                  "Exit Guide Pulse " + std::to_string(g));
        // Guide g covers column g + 2 of the exit row, wherever the board is scaled to.
        const glm::vec3 cell =
            board().transform().TransformPoint({Board::step * float(g + 2 - 3) + BoardGeometry::HALF_CELL,
                                                Board::GetWorldPosition(car).y, 0.0f});
        EXPECT_NEAR(guide.transform().position().x, cell.x, 1e-4f);
        EXPECT_NEAR(guide.transform().position().y, cell.y, 1e-4f);
    }
    // Any drag, even one that takes nothing, hides them.
    engine::Input::FingerDown(0, Screen({0.0f, 4.0f, 0.0f}));
    Frame();
    engine::Input::FingerMove(0, Screen({0.5f, 4.0f, 0.0f}));
    Frame(2); // the animators take the trigger on their next update
    EXPECT_EQ(field.exitGuide->m_ExitGuides[0]->GetComponent<engine::Animator>()->currentState(),
              ExitGuide::END_STATE);
    engine::Input::FingerUp(0, Screen({0.5f, 4.0f, 0.0f}));
    Frame();
}

TEST_F(PlayFieldTest, ALevelOpenedRightAfterAWinIsNotWonByTheDepartingCar)
{
    Load(2);
    // Replayed a moment after the win, from a delayed call as the screens do: in that frame
    // the old car still stands in the exit while the new layout is built.
    engine::Subscription replay = game().LevelComplete.Subscribe(
        [this](Difficult, int, int, int)
        { engine::Tween::DelayedCall(nullptr, 0.1f, [this] { game().ReplayLevel(); }); });
    const PuzzlesLoader::Puzzle& record = PuzzlesLoader::boardsData.at(2);
    const ParsedBoard start = ParseBoardString(record.board);
    for (const OptimalMove& move : FindOptimalSolution(start.vehicles).solution)
        Drag(*board().blocks[std::size_t(move.vehicle - 1)], SignedCells(move));
    Frame(30);
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_TRUE(board().gameObject().activeSelf()) << "the replayed level is in play";
    EXPECT_EQ(board().blocks.at(0)->column, start.vehicles.at(0).column) << "the car is back at its start";
}

TEST_F(PlayFieldTest, ADragEndsWhereTheFingerCrossesTheInterfaceAndDoesNotResume)
{
    Load(1);
    Block& lowTruck = *board().blocks[3]; // row 4, columns 0-2, free to slide three cells right
    const glm::vec3 home = Board::GetWorldPosition(lowTruck);

    // A button-sized panel over row 4's right-hand end, and a decoration on layer 9 over its
    // middle, which does not count as interface.
    engine::GameObject& canvasObject = scene().CreateObject("HUD");
    canvasObject.AddComponent<engine::Canvas>();
    const auto place = [&](const char* name, glm::vec3 boardLocal, int layer)
    {
        engine::GameObject& element = canvasObject.CreateChild(name);
        element.SetLayer(layer);
        const glm::vec2 at = Screen(boardLocal);
        engine::RectOf(element).Place({0, 0}, {0.5f, 0.5f}, at, {60.0f, 60.0f});
        element.AddComponent<engine::Image>();
    };
    place("Button", home + glm::vec3(Board::step * 3.0f, 0, 0), 5);
    place("Sparkle", home + glm::vec3(Board::step * 1.0f, 0, 0), TouchController::IGNORED_UI_LAYER);
    engine::Canvas::ForceUpdateCanvases();

    engine::Input::FingerDown(0, Screen(home));
    Frame();
    for (int i = 1; i <= 12; ++i) // on past the sparkle, onto the button
    {
        engine::Input::FingerMove(0, Screen(home + glm::vec3(Board::step * 3.0f * float(i) / 12.0f, 0, 0)));
        Frame();
        if (i <= 6)
        {
            EXPECT_EQ(game().heldBlock(), &lowTruck) << "layer 9 is not interface, step " << i;
        }
    }
    EXPECT_EQ(game().heldBlock(), nullptr) << "the drag ended on the button";
    // Back over the board: the finger was released and stays ignored.
    engine::Input::FingerMove(0, Screen(home + glm::vec3(Board::step * 0.5f, 0, 0)));
    Frame(15);
    EXPECT_EQ(game().heldBlock(), nullptr);
    EXPECT_EQ(lowTruck.column, 3) << "it snapped where the finger left the board";
    EXPECT_EQ(game().moves, 1);
    engine::Input::FingerUp(0, Screen(home));
    Frame();
    EXPECT_EQ(game().moves, 1);
}

TEST_F(PlayFieldTest, CatalogueLevelsPlayedOptimallyByTouchAreWonInTheirPar)
{
    ASSERT_TRUE(PuzzlesLoader::Load()) << "the game's catalogue";
    struct Level
    {
        Difficult d;
        int stage, level;
    };
    for (const Level& l :
         {Level{Difficult::Easy, 1, 1}, Level{Difficult::Hard, 3, 17}, Level{Difficult::God, 40, 100}})
    {
        completions.clear();
        field.skinManager->changeSkin(int(l.d));
        game().LoadLevel(l.d, l.stage, l.level, false);
        Frame();
        const PuzzlesLoader::Puzzle& record =
            PuzzlesLoader::boardsData.at(std::size_t(GameController::GetBoardNumber(l.d, l.stage, l.level)));
        ASSERT_EQ(GameController::m_MinimumMoves, record.minmove);
        const OptimalResult best = FindOptimalSolution(ParseBoardString(record.board).vehicles);
        ASSERT_TRUE(best.solvable);
        for (const OptimalMove& move : best.solution)
            Drag(*board().blocks[std::size_t(move.vehicle - 1)], SignedCells(move), 0, false, 5);
        ASSERT_EQ(completions.size(), 1u) << DifficultName(l.d) << " " << l.stage << " " << l.level;
        EXPECT_EQ(completions[0], record.minmove);
        EXPECT_EQ(GameController::m_MovesTaken, record.minmove);
    }
}

TEST_F(PlayFieldTest, AVehicleTakenAgainWhileSnappingFollowsTheFinger)
{
    Load(1);
    Block& lowTruck = *board().blocks[3]; // row 4, columns 0-2
    const glm::vec3 home = Board::GetWorldPosition(lowTruck);
    engine::Input::FingerDown(0, Screen(home));
    Frame();
    engine::Input::FingerMove(0, Screen(home + glm::vec3(Board::step * 0.4f, 0, 0)));
    Frame();
    engine::Input::FingerUp(0, Screen(home + glm::vec3(Board::step * 0.4f, 0, 0)));
    Frame(); // snapping back home now
    engine::Input::FingerDown(0, Screen(home + glm::vec3(Board::step * 0.3f, 0, 0)));
    Frame();
    engine::Input::FingerMove(0, Screen(home + glm::vec3(Board::step * 1.7f, 0, 0)));
    Frame(3);
    // Taken 0.3 of a cell right of its centre, at home once the snap is cut short: the truck
    // keeps that grip and moves as far as the finger did.
    EXPECT_NEAR(lowTruck.transform().localPosition.x, home.x + Board::step * 1.4f, 1e-3f);
    engine::Input::FingerUp(0, Screen(home + glm::vec3(Board::step * 1.7f, 0, 0)));
    Frame(15);
    EXPECT_EQ(lowTruck.column, 1);
}

TEST_F(PlayFieldTest, AVehicleKeepsTheGripItWasTakenBy)
{
    Load(1);
    Block& truck = *board().blocks[1];    // vertical, rows 1-3: may rise one cell
    Block& lowTruck = *board().blocks[3]; // horizontal, row 4, columns 0-2: may slide three right
    struct Case
    {
        Block* block;
        float end; // cells from the centre along the axis
    };
    // A press on either end cell and a wiggle of one pixel: nothing moves, nothing counts.
    for (const Case& c :
         {Case{&truck, 1.0f}, Case{&truck, -1.0f}, Case{&lowTruck, 1.0f}, Case{&lowTruck, -1.0f}})
    {
        const glm::vec3 axis = c.block->isHorizontal ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec2 at = Screen(Board::GetWorldPosition(*c.block) + axis * (Board::step * c.end));
        const glm::vec2 pixel = c.block->isHorizontal ? glm::vec2(1, 0) : glm::vec2(0, 1);
        const int row = c.block->row;
        const int column = c.block->column;
        engine::Input::FingerDown(0, at);
        Frame();
        engine::Input::FingerMove(0, at + pixel);
        Frame();
        engine::Input::FingerMove(0, at - pixel);
        Frame();
        engine::Input::FingerUp(0, at - pixel);
        Frame(15);
        EXPECT_EQ(c.block->row, row) << "vehicle " << c.block->id << " end " << c.end;
        EXPECT_EQ(c.block->column, column) << "vehicle " << c.block->id << " end " << c.end;
    }
    EXPECT_EQ(game().moves, 0);
    EXPECT_EQ(GameController::m_MovesTaken, 0);

    // Exactly one cell from its left end: one cell.
    const glm::vec3 leftEnd = Board::GetWorldPosition(lowTruck) - glm::vec3(Board::step, 0, 0);
    engine::Input::FingerDown(0, Screen(leftEnd));
    Frame();
    for (int i = 1; i <= 4; ++i)
    {
        engine::Input::FingerMove(0, Screen(leftEnd + glm::vec3(Board::step * float(i) / 4.0f, 0, 0)));
        Frame();
    }
    engine::Input::FingerUp(0, Screen(leftEnd + glm::vec3(Board::step, 0, 0)));
    Frame(15);
    EXPECT_EQ(lowTruck.column, 1);
    EXPECT_EQ(game().moves, 1);
}

namespace
{
// Presses the keys, one frame each.
void Press(std::initializer_list<engine::KeyCode> keys, int modifiers = engine::ModNone)
{
    for (engine::KeyCode key : keys)
    {
        engine::Input::KeyDown(key, modifiers);
        engine::Runtime::Get().Step(FRAME);
    }
}

engine::KeyCode ArrowFor(Directions direction)
{
    switch (direction)
    {
    case Directions::LEFT:
        return engine::KeyCode::Left;
    case Directions::RIGHT:
        return engine::KeyCode::Right;
    case Directions::UP:
        return engine::KeyCode::Up;
    case Directions::DOWN:
        return engine::KeyCode::Down;
    }
    return engine::KeyCode::None;
}
} // namespace

TEST_F(PlayFieldTest, CatalogueLevelsSolvedWithKeysAloneAreWonInTheirPar)
{
    using engine::KeyCode;
    ASSERT_TRUE(PuzzlesLoader::Load()) << "the game's catalogue";
    for (const LevelAddress& l : {LevelAddress{Difficult::Easy, 1, 1}, LevelAddress{Difficult::Hard, 3, 17},
                                  LevelAddress{Difficult::God, 40, 100}})
    {
        completions.clear();
        field.skinManager->changeSkin(int(l.difficulty));
        game().LoadLevel(l.difficulty, l.stage, l.level, false);
        Frame();
        const PuzzlesLoader::Puzzle& record = PuzzlesLoader::boardsData.at(
            std::size_t(GameController::GetBoardNumber(l.difficulty, l.stage, l.level)));
        const OptimalResult best = FindOptimalSolution(ParseBoardString(record.board).vehicles);
        ASSERT_TRUE(best.solvable);
        for (std::size_t m = 0; m < best.solution.size(); ++m)
        {
            const OptimalMove& move = best.solution[m];
            Block* target = board().blocks[std::size_t(move.vehicle - 1)];
            for (std::size_t tabs = 0; field.keyboard->focused() != target && tabs <= board().blocks.size();
                 ++tabs)
                Press({KeyCode::Tab});
            ASSERT_EQ(field.keyboard->focused(), target);
            const bool last = m + 1 == best.solution.size();
            if (last && target->player && move.direction == Directions::RIGHT)
                Press({KeyCode::Enter}); // the car drives out on its own
            else
                for (int cell = 0; cell < move.distance; ++cell)
                    Press({ArrowFor(move.direction)});
        }
        Frame(30);
        ASSERT_EQ(completions.size(), 1u) << DifficultName(l.difficulty) << " " << l.stage << " " << l.level;
        EXPECT_EQ(completions[0], record.minmove);
        EXPECT_EQ(GameController::m_MovesTaken, record.minmove);
    }
}

TEST_F(PlayFieldTest, KeysChooseAVehicleShowItAndTakeMovesBack)
{
    using engine::KeyCode;
    using engine::ModCtrl;
    using engine::ModShift;
    Load(1); // car row 2 columns 0-1; truck column 2 rows 1-3; car column 4 rows 0-1; low truck row 4
    Block& car = *board().blocks[0];
    Block& truck = *board().blocks[1];
    ASSERT_EQ(field.keyboard->focused(), nullptr);
    EXPECT_FALSE(scene().Find("KeyFocus")) << "no outline before a vehicle is chosen";

    Press({KeyCode::Right}); // nothing chosen: the arrow chooses the car and moves nothing
    ASSERT_EQ(field.keyboard->focused(), &car);
    EXPECT_EQ(car.column, 0);
    engine::GameObject* outline = scene().Find("KeyFocus");
    ASSERT_TRUE(outline);
    EXPECT_TRUE(outline->activeInHierarchy());
    EXPECT_NEAR(outline->transform().position().x, car.transform().position().x, 1e-4f);
    EXPECT_NEAR(outline->transform().position().y, car.transform().position().y, 1e-4f);

    Press({KeyCode::Tab}, ModShift); // back from the first to the last vehicle
    EXPECT_EQ(field.keyboard->focused(), board().blocks.back());
    Press({KeyCode::Tab});
    EXPECT_EQ(field.keyboard->focused(), &car);
    // Across a vehicle's axis an arrow chooses the nearest vehicle on that side: above the car
    // (the truck beside it is level with it) the car in column 4, left of that the truck.
    Press({KeyCode::Up});
    EXPECT_EQ(field.keyboard->focused(), board().blocks[2]);
    Press({KeyCode::Left});
    ASSERT_EQ(field.keyboard->focused(), &truck);
    EXPECT_EQ(GameController::m_MovesTaken, 0) << "choosing moves nothing";

    // Up twice: the truck may rise only one cell, and the two presses are one move.
    Press({KeyCode::Up, KeyCode::Up});
    EXPECT_EQ(truck.row, 2);
    EXPECT_EQ(game().moves, 1);
    EXPECT_EQ(GameController::m_MovesTaken, 1);
    Press({KeyCode::Down}); // still the same move, back where it began
    Press({KeyCode::Up});
    EXPECT_EQ(GameController::m_MovesTaken, 1);

    Press({KeyCode::Z}, ModCtrl);
    Frame(10);
    EXPECT_EQ(truck.row, 3);
    EXPECT_NEAR(truck.transform().localPosition.y, Board::GetWorldPosition(truck).y, 1e-4f);
    Press({KeyCode::Z}, ModCtrl | ModShift);
    EXPECT_EQ(truck.row, 2);
    Press({KeyCode::Z}, ModCtrl);
    Press({KeyCode::Y}, ModCtrl);
    EXPECT_EQ(truck.row, 2);
    EXPECT_EQ(GameController::m_MovesTaken, 1);
    Press({KeyCode::Z}); // without Ctrl: nothing
    EXPECT_EQ(truck.row, 2);

    Press({KeyCode::Enter}); // the car's way out is blocked: nothing
    EXPECT_EQ(car.column, 0);

    Press({KeyCode::R});
    EXPECT_EQ(board().blocks[1]->row, 3);
    EXPECT_EQ(GameController::m_MovesTaken, 0);
    EXPECT_EQ(field.keyboard->focused(), nullptr) << "the new layout has nothing chosen";
    Frame();
    EXPECT_FALSE(outline->activeInHierarchy());
}
