/*
 * Parses the arguments of the level tools and runs the one named, leaving measuring, sorting and
 * file handling to the callbacks in LevelsWork. The data folder is handed over during parsing,
 * before a tool starts work or asks for a file path. Results go to stdout, progress and errors to
 * stderr. The exit code is 0 on success or help, 1 when the catalogue cannot be loaded or the
 * measured levels are missing, and 2 for bad usage.
 */
#include "catalogue/LevelsCommand.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr const char* kUsage =
    "usage: gridlock levels find-all-moves|sort-100|sort-1000-hard [--data-dir DIR]\n"
    "  find-all-moves   solve levels 10000-21999 and write Levels.gd (resumes an earlier run)\n"
    "  sort-100         the 99 easiest measured levels after the first into LevelsSorted.gd\n"
    "  sort-1000-hard   the 1000 hardest measured levels, shuffled, into LevelsHardSorted.gd\n";

// "1234/12000 (10%), 35 s, about 5 min left" on one line, redrawn on a terminal.
class ProgressLine
{
public:
    ProgressLine() : m_start(std::chrono::steady_clock::now()), m_terminal(::isatty(STDERR_FILENO) != 0) {}

    // Outside a terminal the first call prints, because m_nextPercent starts at 0. With 12000
    // levels, a line at 0 percent moves the threshold to 5, which is reached at level 600. The
    // final count is printed in both modes, whatever the throttling.
    void Report(int done, int total)
    {
        const int percent = total > 0 ? done * 100 / total : 100;
        // On a terminal every 20 levels, otherwise a line per 5 percent.
        if (m_terminal ? (done % 20 != 0 && done != total) : (percent < m_nextPercent && done != total))
            return;
        m_nextPercent = percent + 5;
        const double elapsed = Seconds();
        // Assumes the remaining levels take as long as the finished ones: 600 of 12000 after 30 s
        // gives 30 * 11400 / 600 = 570 s. With nothing finished there is no rate to divide by.
        const double left = done > 0 ? elapsed * (total - done) / done : 0.0;
        std::fprintf(stderr, "%sfind-all-moves: %d/%d (%d%%), %.0f s, about %.0f s left%s",
                     m_terminal ? "\r" : "", done, total, percent, elapsed, left, m_terminal ? "   " : "\n");
        if (m_terminal && done == total)
            std::fputc('\n', stderr);
        std::fflush(stderr);
    }
    double Seconds() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    }

private:
    std::chrono::steady_clock::time_point m_start;
    bool m_terminal;
    int m_nextPercent = 0;
};

int FindAllMoves(const LevelsWork& work)
{
    if (!work.loadCatalogue())
    {
        std::fprintf(stderr, "gridlock levels: the puzzle catalogue could not be loaded\n");
        return 1;
    }
    // Made after loading, so the catalogue's load time counts neither in the estimate nor in the
    // final seconds.
    ProgressLine line;
    const std::size_t measured = work.findAllMoves([&](int done, int total) { line.Report(done, total); });
    std::printf("%zu levels measured in %.1f s; written to %s\n", measured, line.Seconds(),
                work.levelFile("").c_str());
    return 0;
}

int Sorted(const LevelsWork& work, bool hard)
{
    if (!work.levelFileExists(""))
    {
        std::fprintf(stderr,
                     "gridlock levels: %s does not exist yet; run 'gridlock levels find-all-moves' first\n",
                     work.levelFile("").c_str());
        return 1;
    }
    // Serves the message only: sort gets just the flag, so this suffix must match the file it
    // writes.
    const std::string suffix = hard ? "HardSorted" : "Sorted";
    const std::size_t written = work.sort(hard);
    std::printf("%zu levels written to %s\n", written, work.levelFile(suffix).c_str());
    return 0;
}
} // namespace

int RunLevelsCommand(int argc, char** argv, const LevelsWork& work)
{
    std::string tool;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
        {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--data-dir") == 0)
        {
            // A folder may start with a dash; only a missing or empty one is refused.
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
            {
                std::fprintf(stderr, "gridlock levels: --data-dir needs a folder\n%s", kUsage);
                return 2;
            }
            work.setDataFolder(argv[++i]);
        }
        else if (tool.empty() && argv[i][0] != '-')
            tool = argv[i];
        else
        {
            std::fprintf(stderr, "gridlock levels: unexpected '%s'\n%s", argv[i], kUsage);
            return 2;
        }
    }
    if (tool == "find-all-moves")
        return FindAllMoves(work);
    if (tool == "sort-100")
        return Sorted(work, false);
    if (tool == "sort-1000-hard")
        return Sorted(work, true);
    std::fprintf(stderr, "gridlock levels: %s\n%s",
                 tool.empty() ? "which tool?" : ("unknown tool '" + tool + "'").c_str(), kUsage);
    return 2;
}
