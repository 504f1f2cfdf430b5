// The program itself, started as a player or a script would: wall time from start to exit of a
// run that opens a level, draws one frame and quits (headless, 1080 x 1920), of the splash
// opening the game, of a one-line solve and of a tool's usage text (the start-up of a tool alone);
// with the peak resident memory of the process (read by bench/tools/MeasureChild.cpp).
//
// GRIDLOCK_BENCH_BASELINE=/path/to/another/gridlock adds the same runs of that program beside
// this build's, so two builds are measured side by side in one run.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace
{
struct Run
{
    const char* name;
    std::vector<std::string> arguments;
};

const std::vector<Run>& Runs()
{
    static const std::vector<Run> runs = {
        {"level", {"--headless", "--size", "1080x1920", "--level", "Easy", "1", "1", "--frames", "1"}},
        {"splash_to_game", {"--headless", "--size", "1080x1920", "--seconds", "3.2"}},
        {"solve", {"solve", "0,2,1,1,2 2,0,1,0,2"}},
        {"catalogue_usage", {"catalogue", "--help"}},
    };
    return runs;
}

// Runs `program` with `arguments` (output to /dev/null) through the measuring program; wall
// seconds and peak memory in KiB.
bool RunOnce(const std::string& program, const std::vector<std::string>& arguments,
             const std::string& dataDir, double& seconds, long& peakKiB)
{
    int report[2];
    if (pipe(report) != 0)
        return false;
    std::vector<std::string> args{GRIDLOCK_MEASURE_CHILD_PATH, std::to_string(report[1]), program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    const bool tool = arguments.front() == "solve" || arguments.front() == "catalogue";
    if (!tool)
        args.insert(args.end(), {"--data-dir", dataDir});
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addclose(&files, report[0]);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    close(report[1]);
    if (spawned != 0)
    {
        close(report[0]);
        return false;
    }
    char line[96] = {};
    size_t got = 0;
    for (ssize_t n; got < sizeof line - 1 && (n = read(report[0], line + got, sizeof line - 1 - got)) > 0;)
        got += static_cast<size_t>(n);
    close(report[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    int code = -1;
    return std::sscanf(line, "%lf %ld %d", &seconds, &peakKiB, &code) == 3 && code == 0;
}

void BM_Program(benchmark::State& state, std::string program, const Run& run)
{
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("gridlock-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(dataDir);
    long peak = 0;
    for (auto _ : state)
    {
        double seconds = 0;
        if (!RunOnce(program, run.arguments, dataDir.string(), seconds, peak))
        {
            state.SkipWithError(("could not run " + program).c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
    std::filesystem::remove_all(dataDir);
}

const bool registered = []
{
    std::vector<std::pair<std::string, std::string>> programs{{"this", GRIDLOCK_PROGRAM_PATH}};
    if (const char* baseline = std::getenv("GRIDLOCK_BENCH_BASELINE"); baseline && *baseline)
        programs.push_back({"baseline", baseline});
    for (const Run& run : Runs())
        for (const auto& [label, path] : programs)
            benchmark::RegisterBenchmark(("BM_Program/" + std::string(run.name) + "/" + label).c_str(),
                                         BM_Program, path, run)
                ->UseManualTime()
                ->Iterations(run.arguments.front().front() != '-' ? 40 : 8)
                ->Unit(benchmark::kMillisecond);
    return true;
}();
} // namespace
