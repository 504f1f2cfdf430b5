// Cost of the interface's per-frame work: laying out a scrolled grid of level buttons (as the
// level select holds 100 per panel) and hit-testing a point over it.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace
{
using namespace engine;

// A canvas with a masked, scrolled grid of `count` buttons, each with a label image.
Canvas& BuildGrid(int count)
{
    // Clears the runtime before a new grid is built, so objects of an earlier benchmark are not
    // laid out or hit along with it.
    Runtime::Get().Reset();
    Screen::SetSize(1080, 2340);
    GameObject& root = SceneManager::ActiveScene().CreateObject("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    root.AddComponent<CanvasScaler>();
    GameObject& view = root.CreateChild("View");
    RectOf(view).Stretch(40, 60, 40, 600);
    view.AddComponent<Image>();
    view.AddComponent<Mask>();
    GameObject& content = view.CreateChild("Content");
    // Held as a reference because the scroll rect below takes its address as the content it moves.
    RectTransform& c = RectOf(content);
    c.StretchAcrossTop(0);
    auto& grid = content.AddComponent<GridLayoutGroup>();
    // A column steps by 168 + 22 = 190 units, so n columns take 190n - 22: five need 928.
    grid.cellSize = {168, 168};
    grid.spacing = {22, 22};
    // Lets the content's height follow the grid's preferred height, so more buttons make a taller
    // scrolled area instead of smaller cells.
    content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    view.AddComponent<ScrollRect>().content = &c;
    for (int i = 0; i < count; ++i)
    {
        GameObject& b = content.CreateChild("Button " + std::to_string(i));
        RectOf(b);
        b.AddComponent<Image>();
        b.AddComponent<Button>();
        GameObject& label = b.CreateChild("Label");
        RectOf(label).Stretch(10, 10, 10, 10);
        // The label lies over its button and is drawn, but takes no hits, so the raycast benchmark
        // is answered by the button's own image.
        label.AddComponent<Image>().raycastTarget = false;
    }
    // Lays the grid out once before timing: the layout loop then measures repeated refreshes, and
    // the raycasts find rectangles already in place.
    Canvas::ForceUpdateCanvases();
    return canvas;
}

void BM_UiLayout(benchmark::State& state)
{
    Canvas& canvas = BuildGrid(static_cast<int>(state.range(0)));
    for (auto _ : state)
        canvas.Refresh();
    // Counts one item per button, so 1,000 iterations over 100 buttons report 100,000 items and
    // the rates of both sizes can be compared.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Runtime::Get().Reset();
}
BENCHMARK(BM_UiLayout)->Arg(100)->Arg(300);

void BM_UiRaycastAll(benchmark::State& state)
{
    BuildGrid(static_cast<int>(state.range(0)));
    const glm::vec2 point{540, 1500};
    std::size_t hits = 0;
    // The sizes are summed and handed to DoNotOptimize after the loop, so the compiler cannot drop
    // the raycasts as unused work.
    for (auto _ : state)
        hits += EventSystem::Get().RaycastAll(point).size();
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Runtime::Get().Reset();
}
BENCHMARK(BM_UiRaycastAll)->Arg(100)->Arg(300);
} // namespace
