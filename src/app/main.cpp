// Entry point of the game program (gridlock-game, started by gridlock for everything but the
// solver-only tools, see launcher.cpp): a play run with its options, or a subcommand of the tools.
//
// To add an option, add a row to Options() (and a field to RunOptions if it needs one); to add a
// subcommand, add a row to Subcommands() pointing at the function in its layer.

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/LevelArguments.h"
#include "catalogue/CatalogueCommand.h"
#include "catalogue/LevelsCommand.h"
#include "catalogue/SolveCommand.h"
#include "engine/app/AppLoop.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Aside.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Display.h"
#include "engine/storage/PlayerPrefs.h"
#include "progress/LevelController.h"
#include "progress/PuzzlesLoader.h"
#include "scenes/DemoSprites.h"
#include "scenes/DemoUi.h"
#include "scenes/GameScene.h"
#include "scenes/InputScript.h"
#include "scenes/Scenes.h"
#include "scenes/SettingsPreview.h"
#include "scenes/ShopScreens.h"
#include "ui/DebugPanel.h"

namespace
{
// Filled by the options' apply functions in command-line order and acted on by main only after the
// last argument was accepted, so a bad option ends the run before a folder or display is opened. A
// repeated option replaces its earlier value, except --pref, whose pairs add up in order.
struct RunOptions
{
    engine::LoopOptions loop;
    std::string dataDir;
    long long seed = -1; // -1: seeded from the system
    engine::DisplayOptions display;
    bool demoSprites = false;
    bool demoUi = false;
    std::string preview;                                    // a screen shown on its own
    std::string menuScreen;                                 // a menu screen shown on its own
    std::vector<std::pair<std::string, std::string>> prefs; // stored before the first scene
    GameSceneDef game;                                      // the level asked for and the input script
};

// One row serves the parser, the help text and the error messages. `count` has to match the number
// of values that `apply` reads, because main checks only that many arguments are present before
// calling it.
struct Option
{
    const char* name;
    const char* values; // names of the values, e.g. "S" or "DIFF STAGE LEVEL"; "" for a flag
    int count;          // number of values
    const char* help;
    // Returns an error text for bad values, empty when they were taken.
    std::function<std::string(RunOptions&, char** values)> apply;
};

// The function receives the arguments from the subcommand's name onwards, and what it returns
// becomes the exit code of the process.
struct Subcommand
{
    const char* name;
    const char* usage;
    const char* help;
    int (*run)(int argc, char** argv); // argv[0] is the subcommand's name
};

// Takes a finite number >= 0 that fills the text to its end: "3.2" passes, while "", "3.2s", "-1",
// "nan" and "1e999" fail. `out` is written only on success.
bool ParseSeconds(const char* text, double& out)
{
    // Cleared first because strtod sets errno when a value is out of range but does not reset it
    // on success; an older error would make a good number fail.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (errno != 0 || end == text || *end != '\0' || !std::isfinite(v) || v < 0)
        return false;
    out = v;
    return true;
}

// The whole-number counterpart of ParseSeconds. It also decides in main whether a --pref value is
// stored as a number, so what it refuses there, such as "-1" or "1.5", becomes text and not an
// error.
bool ParseCount(const char* text, long long& out)
{
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || v < 0)
        return false;
    out = v;
    return true;
}

std::string Quoted(const char* text)
{
    return std::string("'") + text + "'";
}

// Built on the first call and kept for the life of the program, so main can hold a pointer to a
// row. An error text leaves out the option's name, because main puts it in front.
const std::vector<Option>& Options()
{
    static const std::vector<Option> options = {
        {"--headless", "", 0, "run without a window, at a fixed 1/60 s step",
         [](RunOptions& o, char**)
         {
             o.loop.headless = true;
             return std::string();
         }},
        {"--seconds", "S", 1, "stop after S seconds of game time (fixed 1/60 s steps, reproducible)",
         [](RunOptions& o, char** v)
         {
             return ParseSeconds(v[0], o.loop.seconds) ? std::string()
                                                       : Quoted(v[0]) + " is not a number of seconds >= 0";
         }},
        {"--frames", "N", 1, "stop after N frames of 1/60 s (reproducible)",
         [](RunOptions& o, char** v) {
             return ParseCount(v[0], o.loop.frames) ? std::string()
                                                    : Quoted(v[0]) + " is not a whole number >= 0";
         }},
        {"--screenshot", "FILE", 1,
         "write the last frame as PNG (after --frames/--seconds, else the first frame)",
         [](RunOptions& o, char** v)
         {
             // An empty name is refused because main reads an empty `screenshot` as no screenshot
             // wanted, and the option would be dropped silently.
             if (v[0][0] == '\0')
                 return std::string("needs a file name");
             o.display.screenshot = v[0];
             return std::string();
         }},
        {"--size", "WxH", 1, "window (or headless surface) size in pixels, default 540x960",
         [](RunOptions& o, char** v)
         {
             int w = 0, h = 0;
             char tail = 0;
             // The extra %c catches trailing text: "540x960" fills two fields and passes,
             // "540x960p" fills three and "540" only one, so both are refused.
             if (std::sscanf(v[0], "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192)
                 return Quoted(v[0]) + " is not a size like 540x960 (64 to 8192 each)";
             o.display.width = w;
             o.display.height = h;
             return std::string();
         }},
        {"--demo-sprites", "", 0, "show the platform's sample scene (sprites, fonts, tweens, dragging)",
         [](RunOptions& o, char**)
         {
             o.demoSprites = true;
             return std::string();
         }},
        {"--demo-ui", "", 0,
         "show the interface toolkit's sample scene (scrolled buttons, toggle, drop-down, music)",
         [](RunOptions& o, char**)
         {
             o.demoUi = true;
             return std::string();
         }},
        {"--preview", "SCREEN", 1, "show one screen on its own: settings or language",
         [](RunOptions& o, char** v)
         {
             if (!IsPreviewScreen(v[0]))
                 return Quoted(v[0]) + " is not a screen (settings, language)";
             o.preview = v[0];
             return std::string();
         }},
        {"--menu-screen", "NAME", 1,
         "show one menu screen on its own: shop, shop-coins, shop-warning, paged, paged-swipe (Easy 1, one "
         "swipe) or paged-harder (God, one step harder)",
         [](RunOptions& o, char** v)
         {
             const std::string name = v[0];
             for (const char* known :
                  {"shop", "shop-coins", "shop-warning", "paged", "paged-swipe", "paged-harder"})
                 if (name == known)
                 {
                     o.menuScreen = name;
                     return std::string();
                 }
             return Quoted(v[0]) +
                    " is not shop, shop-coins, shop-warning, paged, paged-swipe or paged-harder";
         }},
        {"--pref", "KEY=VALUE", 1,
         "store a preference before the game starts (a whole number is stored as one), e.g. soundlevel=3",
         [](RunOptions& o, char** v)
         {
             // The first '=' divides key and value: "a=b=c" stores "b=c" under "a", and "a="
             // stores an empty text. An '=' in first place would leave an empty key and is
             // refused.
             const char* eq = std::strchr(v[0], '=');
             if (!eq || eq == v[0])
                 return Quoted(v[0]) + " is not KEY=VALUE";
             o.prefs.emplace_back(std::string(v[0], static_cast<std::size_t>(eq - v[0])),
                                  std::string(eq + 1));
             return std::string();
         }},
        {"--debug-panel", "", 0, "let the settings screen's version label open the debug panel (held 2 s)",
         [](RunOptions&, char**)
         {
             // Takes effect at once in the panel's own class; nothing is kept in RunOptions for
             // main to act on later.
             DebugPanel::AllowFromCommandLine(true);
             return std::string();
         }},
        {"--data-dir", "DIR", 1, "keep the player's data (preferences, log) in DIR",
         [](RunOptions& o, char** v)
         {
             // Refused for the same reason as an empty screenshot name: main takes an empty
             // `dataDir` as the option not being given.
             if (v[0][0] == '\0')
                 return std::string("needs a folder");
             o.dataDir = v[0];
             return std::string();
         }},
        {"--seed", "N", 1, "seed the random source with N (0..4294967295) for a repeatable run",
         [](RunOptions& o, char** v)
         {
             // The generator is seeded with 32 bits, so a larger number is refused here and the
             // cast in main cannot change the value.
             return ParseCount(v[0], o.seed) && o.seed <= 0xFFFFFFFFLL
                        ? std::string()
                        : Quoted(v[0]) + " is not a seed 0..4294967295";
         }},
        {"--input-script", "FILE", 1,
         "play the touches of FILE (wait N / tap NAME / drag NAME DX DY N / key KEY / swipe X Y DX DY N / "
         "shot PNG) in the Game scene",
         [](RunOptions& o, char** v)
         {
             // Read and parsed while the options are taken, so an unreadable file or a bad script
             // ends the run before the game starts. The parsed script reaches the scenes through
             // RegisterScenes.
             std::ifstream in(v[0], std::ios::binary);
             if (!in)
                 return "cannot read " + Quoted(v[0]);
             std::ostringstream text;
             text << in.rdbuf();
             if (auto error = ParseInputScript(text.str(), o.game.inputScript))
                 return Quoted(v[0]) + ", " + *error;
             return std::string();
         }},
        {"--level", "DIFFICULTY STAGE LEVEL", 3, "open the Game scene on that level, e.g. --level Hard 3 17",
         [](RunOptions& o, char** v)
         {
             LevelAddress address;
             if (auto error = ParseLevelArguments(v[0], v[1], v[2], address))
                 return *error;
             // A set start level also decides the first scene: main then loads the Game scene and
             // not the splash.
             o.game.startLevel = address;
             return std::string();
         }},
        {"--level-select", "STYLE", 1, "the home screen's level select: lists (the default) or pages",
         [](RunOptions& o, char** v)
         {
             const std::string style = v[0];
             if (style != "lists" && style != "pages")
                 return Quoted(v[0]) + " is not lists or pages";
             o.game.legacyLevelSelect = style == "lists";
             return std::string();
         }},
    };
    return options;
}

// The level statistics run on the game's progress code; the command itself only reads its
// arguments and reports.
int RunLevels(int argc, char** argv)
{
    // The command gets its work as functions, so it can drive the progress code without calling it
    // by name. The ones that compute levels return how many the level data holds afterwards.
    LevelsWork work;
    work.setDataFolder = [](const std::string& folder)
    { engine::Application::SetPersistentDataPath(folder); };
    work.loadCatalogue = [] { return PuzzlesLoader::Load(); };
    work.findAllMoves = [](const std::function<void(int, int)>& progress)
    {
        LevelController::findAllMoves(
            [](int puzzle) -> std::optional<std::string>
            {
                // A puzzle number without a record gives a null pointer, which is passed on as "no
                // board". For a known one the board is copied into the returned text.
                const PuzzlesLoader::Puzzle* record = PuzzlesLoader::TryGetPuzzle(puzzle);
                return record ? std::optional<std::string>(record->board) : std::nullopt;
            },
            progress);
        return LevelController::levelData.levels.size();
    };
    work.sort = [](bool hard)
    {
        if (hard)
            LevelController::find1000HardSortedLevels();
        else
            LevelController::find100SortedLevels();
        return LevelController::levelData.levels.size();
    };
    work.levelFile = [](const std::string& suffix)
    { return LevelController::LevelFilePath(suffix).string(); };
    work.levelFileExists = [](const std::string& suffix)
    { return std::filesystem::exists(LevelController::LevelFilePath(suffix)); };
    return RunLevelsCommand(argc, argv, work);
}

const std::vector<Subcommand>& Subcommands()
{
    static const std::vector<Subcommand> subcommands = {
        {"catalogue", "catalogue generate|check ...", "make or check the puzzle catalogue",
         RunCatalogueCommand},
        {"solve", "solve [--json] [BOARD...]", "solve board strings (or lines of standard input)",
         RunSolveCommand},
        {"levels", "levels find-all-moves|sort-100|sort-1000-hard",
         "level statistics files in the data folder", RunLevels},
    };
    return subcommands;
}

// Lists both tables, so a new row appears in the help by itself. The left column is padded to 26
// characters and not cut: "--level DIFFICULTY STAGE LEVEL" has 30, so its help text starts four
// columns further right.
void PrintHelp()
{
    std::puts("usage: gridlock [options]\n"
              "       gridlock <command> [arguments]\n"
              "\n"
              "Plays Gridlock. Options:");
    for (const Option& o : Options())
    {
        std::string left = std::string(o.name) + (o.count ? std::string(" ") + o.values : "");
        std::printf("  %-26s %s\n", left.c_str(), o.help);
    }
    // Written by hand because main handles --help itself and the table has no row for it.
    std::printf("  %-26s %s\n", "--help", "show this text");
    if (!Subcommands().empty())
    {
        std::puts("\nCommands:");
        for (const Subcommand& s : Subcommands())
            std::printf("  %-26s %s\n", s.usage, s.help);
    }
}

// Returns 2 for a command line that was not understood, which scripts can tell from the 1 that
// main gives when the display does not open or a screenshot is not written.
int Usage(const std::string& message)
{
    std::fprintf(stderr, "gridlock: %s (try --help)\n", message.c_str());
    return 2;
}
} // namespace

// Runs in a fixed order: a subcommand or the options, then the data folder, the display, the seed,
// the scenes and preferences, then the loop, and last the shutdown. Later steps rely on earlier
// ones, so moving one needs a look at what it reads.
int main(int argc, char** argv)
{
    // A subcommand counts only as the first argument: after an option, as in "--headless solve",
    // the word is reported as an unknown option. It returns before the allocator setting and the
    // game's services, which it does without.
    if (argc > 1)
        for (const Subcommand& s : Subcommands())
            if (std::strcmp(argv[1], s.name) == 0)
                return s.run(argc - 1, argv + 1);
#ifdef __GLIBC__
    // Pictures are made and let go in blocks of megabytes (rasters, their bands, a texture's
    // staging copy). With its default, the allocator raises its threshold for giving such blocks
    // their own pages after the first is freed, and from then on keeps every freed raster in
    // the heap: some 12 MiB more resident for the rest of the run. A fixed threshold hands them
    // back to the system when they are freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif

    RunOptions run;
    for (int i = 1; i < argc; ++i)
    {
        // Arguments are taken from left to right, so --help wins over a mistake after it but not
        // over one before it. Directly after an option with values it is read as a value.
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
        {
            PrintHelp();
            return 0;
        }
        const Option* option = nullptr;
        for (const Option& o : Options())
            if (std::strcmp(argv[i], o.name) == 0)
                option = &o;
        if (!option)
            return Usage("unknown option " + Quoted(argv[i]));
        // Keeps `apply` inside argv. With "--level Easy 1", i is 1, count 3 and argc 4, so 1 + 3
        // >= 4 and the option is refused; a third value makes argc 5 and passes.
        if (i + option->count >= argc)
            return Usage(std::string(option->name) + " needs " + option->values);
        const std::string error = option->apply(run, argv + i + 1);
        if (!error.empty())
            return Usage(std::string(option->name) + ": " + error);
        // Steps over the values just taken; the loop's own increment then moves past them to the
        // next option.
        i += option->count;
    }

    // The headless setting goes to the application and the audio system first, because the steps
    // below start loading sound and open the display.
    engine::Application::SetHeadless(run.loop.headless);
    engine::AudioSystem::UseDummyDriver(run.loop.headless);
    // The sound library loads while the data folder and the display open and the scene is built.
    engine::AudioSystem::LoadMixerAside();
    // The folder is chosen before its services open; the other way round they would start on the
    // default one.
    if (!run.dataDir.empty())
        engine::Application::SetPersistentDataPath(run.dataDir);
    engine::Application::OpenDataFolderServices();

    // The screen: a window, or an offscreen surface headless; a screenshot of the last frame.
    run.display.headless = run.loop.headless;
    if (!run.display.screenshot.empty())
    {
        // A negative limit means that neither --frames nor --seconds bounds the run. A screenshot
        // is of the last frame, so the run is cut to one frame to have one.
        if (engine::AppLoop::FrameLimit(run.loop) < 0)
            run.loop.frames = 1;
        // Shifted by one for the start frame: a limit of 10 frames asks for the picture at frame
        // 11. It is set before the display opens because Open receives these options.
        run.display.screenshotFrame = engine::AppLoop::FrameLimit(run.loop) + 1; // after the start frame
    }
    auto display = engine::Display::Open(run.display);
    if (!display)
    {
        // This early return skips the shutdown at the end of main, so the services opened above
        // are closed here.
        engine::Application::CloseDataFolderServices();
        return 1;
    }

    // Seeded before a scene is loaded, so random draws made while building it repeat as well. The
    // default of -1 leaves the system's seed in place.
    if (run.seed >= 0)
        engine::Random::Seed(static_cast<std::uint32_t>(run.seed));
    RegisterScenes(run.game);
    for (const auto& [key, value] : run.prefs)
    {
        long long number = 0;
        // The upper bound is the largest int, 2147483647: "soundlevel=3" is stored as the number
        // 3, while 2147483648 would not fit and is stored as text.
        if (ParseCount(value.c_str(), number) && number <= 0x7FFFFFFF)
            engine::PlayerPrefs::SetInt(key, static_cast<int>(number));
        else
            engine::PlayerPrefs::SetString(key, value);
    }
    // Saved before a scene is loaded, so the given values are stored even if the run ends early.
    if (!run.prefs.empty())
        engine::PlayerPrefs::Save();
    // Only one screen is started. If several were asked for, the order of this chain decides:
    // preview, menu screen, interface sample, sprite sample, then the game itself. A scene of its
    // own is registered under its name before it is loaded by that name.
    if (!run.preview.empty())
    {
        // The builder captures its own copy of the name, so it does not depend on `run` whenever
        // the scene manager calls it.
        const std::string screen = run.preview;
        engine::SceneManager::Register(kSettingsPreviewScene, [screen](engine::Scene& scene)
                                       { BuildSettingsPreviewScene(scene, screen); });
        engine::SceneManager::LoadScene(kSettingsPreviewScene);
    }
    else if (!run.menuScreen.empty())
    {
        // BuildScene is registered as a plain function of the scene, so the screen to show has to
        // be set beforehand.
        ShopScreens::SetShown(run.menuScreen);
        engine::SceneManager::Register(ShopScreens::kScene, ShopScreens::BuildScene);
        engine::SceneManager::LoadScene(ShopScreens::kScene);
    }
    else if (run.demoUi)
    {
        engine::SceneManager::Register(kDemoUiScene, BuildDemoUiScene);
        engine::SceneManager::LoadScene(kDemoUiScene);
    }
    else if (run.demoSprites)
    {
        engine::SceneManager::Register(kDemoSpritesScene, BuildDemoSpritesScene);
        engine::SceneManager::LoadScene(kDemoSpritesScene);
    }
    else
    {
        // A level asked for on the command line needs the catalogue at once: it is read while
        // the scene is built.
        if (run.game.startLevel)
            PuzzlesLoader::ReadAhead();
        engine::SceneManager::LoadScene(run.game.startLevel ? scenes::kGame : scenes::kSplash);
    }
    int code = engine::AppLoop::Run(run.loop);
    if (display->screenshotWanted() && !display->screenshotWritten())
    {
        engine::Log::Error("gridlock: the screenshot " + run.display.screenshot + " was not written");
        // A failure code from the loop is kept; only a run that otherwise succeeded is turned into
        // 1, so a script notices the absent picture.
        code = code ? code : 1;
    }
    char stopped[96];
    // Takes the start frame off the count again, so the message gives the frames a --frames limit
    // would count: a frameCount of 11 is reported as 10.
    std::snprintf(stopped, sizeof stopped, "gridlock: stopped after %d frames, t=%.3f s",
                  engine::Time::frameCount - 1, static_cast<double>(engine::Time::time));
    engine::Log::Info(stopped);
    // The scenes go before the preference store closes, because their objects may still write
    // preferences while they are taken down.
    engine::Runtime::Get().Shutdown();
    // Nothing writes preferences after the scenes are gone: the store's last commit, which waits
    // for the disk, runs while the audio device and the display close.
    auto store = engine::RunAside([] { engine::PlayerPrefs::Close(); });
    engine::AudioSystem::Get().Close();
    display.reset();
    // Waits for the store's last commit before the data folder's services are closed; without it
    // they could close while the commit is still writing.
    store.get();
    engine::Application::CloseDataFolderServices();
    return code;
}
