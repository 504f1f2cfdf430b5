#pragma once
// Shared set-up for the play tests: a fresh engine, a small catalogue, a log capture.

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "progress/PuzzlesLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace playtest
{
inline void UseCatalogue(std::vector<PuzzlesLoader::Puzzle> records)
{
    PuzzlesLoader::boardsData = std::move(records);
}

// Record 0 mirrors record 1, as the real catalogue does.
inline std::vector<PuzzlesLoader::Puzzle> SmallCatalogue()
{
    return {
        {2, 0, "1,2,1,1,2 3,1,0,0,3", "4,2,1,1,2 3,3,0,0,3", 0},
        {2, 0, "1,2,1,1,2 3,1,0,0,3", "4,2,1,1,2 3,3,0,0,3", 1},
        // a vertical truck with its top at row 0, a vertical car with its top at row 0
        {3, 0, "0,2,1,1,2 2,0,0,0,3 5,0,0,0,2 3,4,1,0,3", "4,2,1,1,2 2,3,0,0,3 5,4,0,0,2 0,0,1,0,3", 2},
        // malformed third entry
        {1, 0, "0,2,1,1,2 3,0,0,0,2 4,x,1,0,2 0,5,1,0,2", "", 3},
    };
}

class LogCapture
{
public:
    LogCapture()
        : m_sink(engine::Log::AddSink(
              [this](engine::Log::Level level, std::string_view line) {
                  lines.push_back({level, std::string(line)});
              }))
    {
    }
    bool Has(std::string_view text) const
    {
        for (const auto& l : lines)
            if (l.text.find(text) != std::string::npos)
                return true;
        return false;
    }
    int Errors() const
    {
        int n = 0;
        for (const auto& l : lines)
            n += l.level == engine::Log::Level::Error;
        return n;
    }
    struct Line
    {
        engine::Log::Level level;
        std::string text;
    };
    std::vector<Line> lines;

private:
    engine::Subscription m_sink;
};

class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Runtime::Get().Reset();
        engine::PlayerPrefs::DeleteAll();
        UseCatalogue(SmallCatalogue());
    }
    void TearDown() override
    {
        engine::Runtime::Get().Reset();
        UseCatalogue({});
        engine::PlayerPrefs::DeleteAll();
    }
    engine::Scene& scene() { return engine::SceneManager::ActiveScene(); }
};
} // namespace playtest
