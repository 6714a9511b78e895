// Drawing in a real 1280x720 GL window (run under xvfb-run -a: Mesa llvmpipe). The
// target: 2,000 primitives with 20 materials at 120 frames/s or more; items/s is frames/s.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>

#include "bench/platform/scenes.h"
#include "engine/core/application.h"
#include "engine/render/render_system.h"
#include "engine/setup.h"
#include "platform/platform.h"
#include "tests/support/test_world.h"

namespace {

// The world is declared before the platform, so the platform, which is attached to it, is
// destroyed first. The pointer stays null when no window could be made, so callers test it before
// drawing.
struct Window {
    testing_support::TestWorld tw;
    std::unique_ptr<platform::Platform> platform;
    explicit Window(int quality) {
        // With no X display, SDL is told to use its offscreen driver. The variable has to be set
        // before the platform is created, because SDL reads it when it starts video.
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::installEngine(*tw.world);
        tw.world->get<engine::Application>()->setQualityLevel(quality);
        platform::PlatformOptions o;
        // Waiting for vertical sync would cap the measured rate at the display's refresh rate.
        o.vsync = false;
        o.audio = false;
        o.pauseWhenUnfocused = false;
        std::string error;
        platform = platform::createWindowPlatform(o, error);
        if (platform) platform->attach(*tw.world);
    }
};

void drawPrimitives(benchmark::State& state) {
    Window w(static_cast<int>(state.range(1)));
    if (!w.platform) {
        state.SkipWithError("no window");
        return;
    }
    if (state.range(2))
        bench_scenes::town(*w.tw.world, static_cast<int>(state.range(0)), 20);
    else
        bench_scenes::primitives(*w.tw.world, static_cast<int>(state.range(0)), 20);
    w.tw.frames(1);
    // Five frames go untimed, so work done once on the first draws stays out of the result.
    for (int i = 0; i < 5; ++i)
        w.platform->render(*w.tw.world);
    for (auto _ : state) {
        w.platform->pollEvents();
        w.platform->render(*w.tw.world);
        // GL calls may return while their work is still queued. Waiting here makes the iteration
        // include the rasterising, not just the handing over of commands.
        glFinish();
    }
    state.SetItemsProcessed(state.iterations());
    auto& stats = w.tw.world->get<engine::RenderSystem>()->stats();
    state.counters["drawn"] = stats.objects;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["calls"] = stats.drawCalls;
}
// {objects, quality level, layout}: layout 1 is the town seen in first person (the target:
// 120 frames/s or more), 0 a grid of every object in view at once (the worst case).
BENCHMARK(drawPrimitives)
    ->ArgNames({"objects", "quality", "town"})
    ->Args({2000, 1, 1})
    ->Args({2000, 2, 1})
    ->Args({2000, 3, 1})
    ->Args({2000, 1, 0})
    ->Args({2000, 3, 0})
    ->Args({200, 3, 0})
    ->Args({0, 1, 0})
    ->Args({0, 3, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Two widgets make one button with its label, so 300 gives 150 buttons and 0 leaves a bare canvas
// as the baseline. The world is not stepped inside the loop, so layout work done in a step is not
// timed.
void drawWidgets(benchmark::State& state) {
    Window w(3);
    if (!w.platform) {
        state.SkipWithError("no window");
        return;
    }
    bench_scenes::widgets(*w.tw.world, static_cast<int>(state.range(0)));
    w.tw.frames(1);
    w.platform->render(*w.tw.world);
    for (auto _ : state) {
        w.platform->render(*w.tw.world);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(drawWidgets)->Arg(0)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {
// Where a frame's time goes: drawing commands, waiting for the rasteriser, showing.
void frameParts(benchmark::State& state) {
    Window w(static_cast<int>(state.range(0)));
    if (!w.platform) return;
    bench_scenes::primitives(*w.tw.world, 2000, 20);
    w.tw.frames(1);
    auto& r = w.tw.world->get<engine::RenderSystem>()->renderer();
    double draw = 0, finish = 0, show = 0;
    // An iteration draws the scene twice, so the benchmark's own time is roughly the sum of the
    // three counters, not the cost of one frame.
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        r.drawFrame(*w.tw.world);
        auto t1 = std::chrono::steady_clock::now();
        // The clock was read before this wait, so the first part holds the issuing of commands and
        // the second the work still outstanding.
        glFinish();
        auto t2 = std::chrono::steady_clock::now();
        w.platform->render(*w.tw.world);  // draws again and shows
        glFinish();
        auto t3 = std::chrono::steady_clock::now();
        draw += std::chrono::duration<double, std::milli>(t1 - t0).count();
        finish += std::chrono::duration<double, std::milli>(t2 - t1).count();
        show += std::chrono::duration<double, std::milli>(t3 - t2).count();
    }
    // The sums are in milliseconds, so dividing by the iterations gives the mean per frame.
    double n = static_cast<double>(state.iterations());
    state.counters["draw_ms"] = draw / n;
    state.counters["finish_ms"] = finish / n;
    state.counters["render_and_swap_ms"] = show / n;
}
BENCHMARK(frameParts)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
