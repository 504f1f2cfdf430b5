#pragma once
// A fresh preference store and a fresh progress state for each test, with the log's errors
// collected.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/TempStore.h"
#include "progress/SaveLoad.h"

class ProgressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Runtime::Get().Reset();
        ResetProgressState();
        m_sink = engine::Log::AddSink(
            [this](engine::Log::Level level, std::string_view line)
            {
                if (level == engine::Log::Level::Error)
                    errors.emplace_back(line);
            });
    }
    void TearDown() override
    {
        engine::Runtime::Get().Reset();
        ResetProgressState();
    }

    // What a new process starts with.
    static void ResetProgressState()
    {
        SaveLoad::progress.Clear();
        SaveLoad::m_LevelStarsArray.clear();
        SaveLoad::completedLevels = 0;
        SaveLoad::SetCurrency(0);
    }

    // A restart of the game: the store is closed and opened again, the process state is new.
    void Restart()
    {
        store.Reopen();
        ResetProgressState();
        SaveLoad::LoadProgress();
    }

    static std::string EmptyEntry(const std::string& name) { return name + ":" + std::string(39, ';'); }

    testing_support::TempStore store;
    std::vector<std::string> errors;

private:
    engine::Subscription m_sink;
};
