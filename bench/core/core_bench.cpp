// The engine core's budgets: a frame of 10,000 trivial components under 1 ms, a 5,000-object
// scene file loaded under 50 ms, 10,000 delayed calls scheduled and run under 5 ms, one
// durable preference write, and headless main-menu play at 200x real time or more.
#include <benchmark/benchmark.h>

#include <sstream>

#include "apps/cafe/game_app.h"
#include "tests/support/test_world.h"

using testing_support::Spinner;
using testing_support::TempDir;
using testing_support::TestWorld;

// The argument sets how many objects are built, each with one Spinner, and building them stays
// outside the timed loop.
static void BM_FrameWithTrivialComponents(benchmark::State& state) {
    TestWorld tw;
    for (int i = 0; i < state.range(0); ++i)
        tw->createObject("Obj")->addComponent<Spinner>();
    // One untimed frame first, so that work done only on the first frame does not count towards
    // the steady cost.
    tw.frames(1);
    for (auto _ : state)
        tw->step(1.0 / 60.0);
    // Frames times components, so the report also gives component updates per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithTrivialComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Each of the 50 groups counts as an object beside its 99 children: 50 + 50 * 99 = 5000. The text
// is built and written once, and only buildScene is timed.
static void BM_LoadSceneOf5000Objects(benchmark::State& state) {
    TempDir dir;
    std::ostringstream scene;
    scene << "{\"objects\": [";
    for (int i = 0; i < 50; ++i) {
        // The comma goes before every entry but the first, which keeps the JSON valid without a
        // trailing one.
        scene << (i ? "," : "") << "{\"name\": \"Group" << i << "\", \"children\": [";
        for (int j = 0; j < 99; ++j)
            scene << (j ? "," : "") << "{\"name\": \"Item" << j << "\", \"position\": [" << i
                  << ", 0, " << j
                  << "], \"components\": [{\"type\": \"Probe\", \"label\": \"p\", \"counter\": "
                  << j << "}]}";
        scene << "]}";
    }
    scene << "]}";
    dir.write("scenes/Big.json", scene.str());
    TestWorld tw(dir.path());
    for (auto _ : state) {
        engine::LoadError error;
        auto s = tw->buildScene("Big", error);
        if (!s) state.SkipWithError(error.describe().c_str());
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_LoadSceneOf5000Objects)->Unit(benchmark::kMillisecond);

static void BM_TenThousandDelayedCalls(benchmark::State& state) {
    TestWorld tw;
    auto* probe = tw->createObject("P")->addComponent<testing_support::Probe>();
    for (auto _ : state) {
        // Delays cycle from 0 to 0.099 s, with 100 calls on each value. At 60 frames a second the
        // seven frames span about 0.117 s, so the longest delay runs out within its own iteration.
        for (int i = 0; i < 10000; ++i)
            probe->invoke("Bump", 0.001 * (i % 100));
        tw.frames(7);
    }
    // Two iterations must leave the counter at exactly 20000; a dropped or doubled call fails the
    // run.
    if (probe->counter != 10000 * static_cast<int>(state.iterations()))
        state.SkipWithError("calls were lost");
}
BENCHMARK(BM_TenThousandDelayedCalls)->Unit(benchmark::kMillisecond);

static void BM_OnePreferenceWrite(benchmark::State& state) {
    TempDir dir;
    engine::Preferences prefs(dir.path() + "/prefs.json");
    std::string record(900, 'x');
    // Stored before timing starts, so the writes are measured with a 900-character record already
    // among the preferences.
    prefs.setString("GameData", record);
    int i = 0;
    for (auto _ : state)
        prefs.setInt("LevelReached", ++i);
}
BENCHMARK(BM_OnePreferenceWrite)->Unit(benchmark::kMicrosecond);

static void BM_HeadlessMainMenuSecond(benchmark::State& state) {
    TempDir dir;
    cafe::Options o;
    o.headless = true;
    o.script = "-";
    o.dataDir = dir.path();
    o.assetsDir = CAFE_ASSETS_DIR;
    o.seedGiven = true;
    std::string error;
    auto app = cafe::GameApp::create(o, "cafe", error);
    if (!app) {
        state.SkipWithError(error.c_str());
        return;
    }
    app->world().log().setEcho(false);
    // Sixty steps of 1/60 s make one game second, so 400 iterations in 2 measured seconds give a
    // rate of 200.
    for (auto _ : state)
        for (int f = 0; f < 60; ++f)
            app->frame(1.0 / 60.0);
    // One second of play per iteration: real time per iteration below 5 ms is 200x.
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessMainMenuSecond)->Unit(benchmark::kMillisecond);
