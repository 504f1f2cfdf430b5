// Reading and parsing the whole puzzle catalogue, as the loader does once at start-up.
#include "engine/resources/Resources.h"
#include "progress/PuzzlesLoader.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_ReadAndParseCatalogue(benchmark::State& state)
{
    // Kept outside the loop because the parsed data dies with each pass; the counter reports the
    // last pass's count.
    size_t records = 0;
    for (auto _ : state)
    {
        const std::optional<std::string> text = engine::Resources::LoadText("Boards/puzzles");
        if (!text)
        {
            // SkipWithError does not leave the function; without the return the empty optional
            // would be dereferenced below.
            state.SkipWithError("no Boards/puzzles resource");
            return;
        }
        // Fresh for each pass, so building and freeing the records are timed along with the parse.
        PuzzlesLoader::PuzzlesData data;
        std::string error;
        if (!PuzzlesLoader::Parse(*text, data, error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        records = data.data.size();
        benchmark::DoNotOptimize(data.data.data());
    }
    state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_ReadAndParseCatalogue)->Unit(benchmark::kMillisecond);
} // namespace
