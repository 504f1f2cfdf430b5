#pragma once
// `gridlock levels find-all-moves | sort-100 | sort-1000-hard [--data-dir DIR]`: the level
// statistics tools, run over the packaged puzzle catalogue. argv[0] is "levels".
//
// The command reads its arguments, reports progress and results, and chooses the exit code;
// the work itself (the catalogue, the level statistics and their files) belongs to the game's
// progress code, which the program hands in through LevelsWork. This keeps the catalogue room
// free of the engine and of game code.

#include <cstddef>
#include <functional>
#include <string>

struct LevelsWork
{
    // Where the statistics files are written (--data-dir).
    std::function<void(const std::string& folder)> setDataFolder;
    // Reads the packaged catalogue; false when it cannot be loaded.
    std::function<bool()> loadCatalogue;
    // Measures every level the tool covers, telling (done, total) as it goes; the number of
    // levels now measured.
    std::function<std::size_t(const std::function<void(int done, int total)>& progress)> findAllMoves;
    // Writes the sorted list (the 1000 hardest when `hard`, else the 100 easiest); the number
    // of levels written.
    std::function<std::size_t(bool hard)> sort;
    // Path of the statistics file with the given suffix ("" for the measured levels).
    std::function<std::string(const std::string& suffix)> levelFile;
    // Whether that file exists.
    std::function<bool(const std::string& suffix)> levelFileExists;
};

int RunLevelsCommand(int argc, char** argv, const LevelsWork& work);
