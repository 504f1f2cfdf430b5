// Cost of the engine's frame: many components through a full Step, and raising an event.
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <benchmark/benchmark.h>

namespace
{
struct Spinner : engine::Behaviour
{
    float angle = 0;
    void Update() override { transform().localRotation = angle += 1.0f; }
};

// Objects in a shallow tree (10 children per root), one component each.
void BM_StepFrame(benchmark::State& state)
{
    engine::Runtime& runtime = engine::Runtime::Get();
    runtime.Reset();
    engine::Scene& scene = engine::SceneManager::ActiveScene();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; i += 10)
    {
        engine::GameObject& root = scene.CreateObject("root");
        for (int j = 0; j < 10 && i + j < count; ++j)
            root.CreateChild("child").AddComponent<Spinner>();
    }
    for (auto _ : state)
        runtime.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
    runtime.Reset();
}
BENCHMARK(BM_StepFrame)->Arg(100)->Arg(1000)->Arg(10000);

// Creating and destroying a small hierarchy, as a screen full of list items does.
void BM_CreateDestroyHierarchy(benchmark::State& state)
{
    engine::Runtime& runtime = engine::Runtime::Get();
    runtime.Reset();
    engine::Scene& scene = engine::SceneManager::ActiveScene();
    for (auto _ : state)
    {
        engine::GameObject& root = scene.CreateObject("list");
        for (int j = 0; j < 20; ++j)
            root.CreateChild("item").AddComponent<Spinner>();
        engine::Destroy(root);
    }
    runtime.Reset();
}
BENCHMARK(BM_CreateDestroyHierarchy);

void BM_RaiseEvent(benchmark::State& state)
{
    engine::Event<int> event;
    std::vector<engine::Subscription> subs;
    long long sum = 0;
    for (int i = 0; i < state.range(0); ++i)
        subs.push_back(event.Subscribe([&sum](int v) { sum += v; }));
    for (auto _ : state)
        event.Raise(1);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RaiseEvent)->Arg(1)->Arg(16);
} // namespace
