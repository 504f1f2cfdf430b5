// Entry point of the gridlock program as the player and scripts start it.
//
// The offline tools (`solve`, `catalogue`) build on the solver alone and run right here, so
// they start without loading SDL, the audio stack or X11. Everything else (playing, --help,
// `levels`, which runs on the game's progress code, and every command-line error) is the game
// program's: gridlock-game, installed beside this one, takes over this process with the same
// arguments, so what it prints and its exit codes are exactly those of the game.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "catalogue/CatalogueCommand.h"
#include "catalogue/SolveCommand.h"

namespace
{
struct Tool
{
    const char* name;
    int (*run)(int argc, char** argv); // argv[0] is the tool's name
};

constexpr Tool kTools[] = {
    {"catalogue", RunCatalogueCommand},
    {"solve", RunSolveCommand},
};

constexpr const char* kGameProgram = "gridlock-game";

// The game program beside the file this process runs from. /proc/self/exe is the real file
// (symbolic links resolved, whatever argv[0] or PATH said), so a link to gridlock elsewhere
// still finds it; nothing is looked up through PATH or a shell.
std::filesystem::path GameProgramPath(std::error_code& error)
{
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return self.parent_path() / kGameProgram;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        for (const Tool& tool : kTools)
            if (std::strcmp(argv[1], tool.name) == 0)
                return tool.run(argc - 1, argv + 1);

    std::error_code error;
    const std::filesystem::path game = GameProgramPath(error);
    if (error)
    {
        std::fprintf(stderr, "gridlock: cannot find the game program: %s\n", error.message().c_str());
        return 1;
    }
    execv(game.c_str(), argv);
    const int failure = errno;
    std::fprintf(stderr, "gridlock: cannot start %s: %s\n", game.c_str(), std::strerror(failure));
    return 1;
}
