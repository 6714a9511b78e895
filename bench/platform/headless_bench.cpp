// What the UI and rendering cost the CPU per frame without a window: a frame of a world
// with 2,000 mesh renderers against one with none (headless runs must pay nothing for
// rendering), and the UI's layout and draw list for 300 widgets (must stay under 1 ms).
#include <benchmark/benchmark.h>

#include "bench/platform/scenes.h"
#include "engine/setup.h"
#include "engine/ui/ui_system.h"
#include "platform/platform.h"
#include "tests/support/test_world.h"

namespace {

void headlessFrame(benchmark::State& state) {
    testing_support::TestWorld tw;
    engine::installEngine(*tw.world);
    auto platform = platform::createHeadlessPlatform();
    platform->attach(*tw.world);
    if (state.range(0) > 0)
        bench_scenes::primitives(*tw.world, static_cast<int>(state.range(0)), 20);
    tw.frames(2);
    for (auto _ : state) {
        platform->pollEvents();
        tw.world->step(1.0 / 60);
        platform->render(*tw.world);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(headlessFrame)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The UI's part of a windowed frame: layout, hit-testable targets and the draw list.
void uiFrame(benchmark::State& state) {
    testing_support::TestWorld tw;
    engine::installEngine(*tw.world);
    bench_scenes::widgets(*tw.world, static_cast<int>(state.range(0)));
    tw.frames(2);
    auto* ui = tw.world->get<engine::UiSystem>();
    for (auto _ : state) {
        tw.world->step(1.0 / 60);
        benchmark::DoNotOptimize(ui->buildDrawList().size());
    }
}
BENCHMARK(uiFrame)->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
