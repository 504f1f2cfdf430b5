/*
 * Gives core tests a component that writes each callback it receives into a shared list, and a
 * fixture that owns that list and gathers logged errors. A test adds recorders under different
 * tags, steps the runtime, and compares the list, or one callback's share of it, with the order it
 * expects.
 */
#pragma once
// Shared helpers for the engine core tests: a fresh runtime per test and a component that
// records every callback it receives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace coretest
{
using Journal = std::vector<std::string>;

// The journal is borrowed and must outlive the component, since OnDisable and OnDestroy can still
// write to it during teardown. Several recorders may share one, which is what shows their relative
// order.
class Recorder : public engine::Behaviour
{
public:
    Recorder(Journal& journal, std::string tag) : m_journal(&journal), m_tag(std::move(tag)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Blur"); }

    void Note(const std::string& what) { m_journal->push_back(m_tag + "." + what); }

private:
    Journal* m_journal;
    std::string m_tag;
};

// Keeps only the entries of one callback, to compare orders without the noise of the others.
inline Journal Only(const Journal& journal, const std::string& callback)
{
    Journal out;
    // The dot is part of the match, so asking for "Update" keeps "a.Update" but not "a.LateUpdate"
    // or "a.FixedUpdate".
    const std::string suffix = "." + callback;
    for (const auto& e : journal)
        if (e.size() > suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(e);
    return out;
}

class CoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Done before the sink is added, so errors logged while clearing up an earlier test are
        // not counted against this one.
        engine::Runtime::Get().Reset();
        m_logSink = engine::Log::AddSink(
            [this](engine::Log::Level level, std::string_view line)
            {
                if (level == engine::Log::Level::Error)
                    errors.emplace_back(line);
            });
    }
    // Resets while the journal and error list still exist, as objects destroyed here may report to
    // them.
    void TearDown() override { engine::Runtime::Get().Reset(); }

    engine::Scene& scene() { return engine::SceneManager::ActiveScene(); }
    void Step(float dt = 1.0f / 60.0f, int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            engine::Runtime::Get().Step(dt);
    }

    Journal journal;
    std::vector<std::string> errors;

private:
    // Declared after `errors`, so it is destroyed first and the list is still there while the
    // subscription ends.
    engine::Subscription m_logSink;
};
} // namespace coretest
