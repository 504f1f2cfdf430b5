// Cost of the progress store's start-up load and of recording a first clear (which saves the
// whole progress and flushes the preference store), on a store with a realistic amount of data.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "progress/SaveLoad.h"

namespace
{
class BenchStore
{
public:
    BenchStore()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "gridlock-bench-XXXXXX").string();
        m_dir = ::mkdtemp(pattern.data());
        engine::Log::SetConsole(false);
        engine::PlayerPrefs::Open((m_dir / "preferences.db").string());
        // Half of every stage cleared, stars everywhere.
        SaveLoad::LoadProgress();
        for (int d = 0; d < 6; ++d)
            for (Stage& stage : *SaveLoad::progress.Find(static_cast<Difficult>(d)))
                for (int l = 1; l <= 50; ++l)
                    stage.SetCleared(l);
        for (int& stars : SaveLoad::m_LevelStarsArray)
            stars = 2;
        SaveLoad::SaveProgress();
    }
    ~BenchStore()
    {
        engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
        engine::Log::SetConsole(true);
    }

private:
    std::filesystem::path m_dir;
};

void BM_LoadProgress(benchmark::State& state)
{
    BenchStore store;
    for (auto _ : state)
    {
        SaveLoad::LoadProgress();
        benchmark::DoNotOptimize(SaveLoad::m_LevelStarsArray.data());
    }
}
BENCHMARK(BM_LoadProgress)->Unit(benchmark::kMillisecond);

// A first clear: the level is cleared again after each round so every iteration saves.
void BM_UpdateProgressFirstClear(benchmark::State& state)
{
    BenchStore store;
    for (auto _ : state)
    {
        SaveLoad::UpdateProgress(3, 20, 77);
        state.PauseTiming();
        SaveLoad::LoadProgress();
        SaveLoad::progress.Find(Difficult::Super)->at(19) = Stage("1,2,3");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UpdateProgressFirstClear)->Unit(benchmark::kMillisecond);
} // namespace
