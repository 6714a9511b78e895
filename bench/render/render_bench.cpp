// Level 8 with ten customers and every item bought, in the window at 1280x720: the game's
// frame in the street and inside the café at each quality, and beside it, in the same run
// and the same window, a bare GL probe drawing the same triangles with the same shading.
// The targets: 60 frames/s or more at every quality, 120 or more at quality 1, and the
// game's frame within 1.3 times the probe's (the counter `vs_probe`).
//   LP_NUM_THREADS=4 taskset -c 0-3 xvfb-run -a build/bench/render/bench_render
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <SDL.h>

#include <malloc.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "apps/cafe/driver/driver.h"
#include "apps/cafe/game_app.h"
#include "bench/render/bare_probe.h"
#include "engine/core/application.h"
#include "engine/core/assets.h"
#include "engine/render/model.h"
#include "engine/render/render_system.h"
#include "game/gameplay/game_play_handler.h"
#include "game/state/game_manager.h"
#include "tests/support/test_world.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A line of /proc/self/status in megabytes: VmRSS (resident now) or VmHWM (the most resident
// since the start or the last resetPeak()).
double statusMb(const char* which) {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == which) {
            double kb = 0;
            in >> kb;
            return kb / 1024;
        }
        in.ignore(1 << 16, '\n');
    }
    return 0;
}
double residentMb() {
    return statusMb("VmRSS:");
}
double peakMb() {
    return statusMb("VmHWM:");
}
// Starts VmHWM again from what is resident now.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Where the heap stands: in use, held free by malloc, and in blocks of their own.
void heapCounters(benchmark::State& state) {
    struct mallinfo2 m = mallinfo2();
    state.counters["heap_used_mb"] = static_cast<double>(m.uordblks + m.hblkhd) / (1 << 20);
    state.counters["heap_free_mb"] = static_cast<double>(m.fordblks) / (1 << 20);
}

// One game for the whole run: a second window in one process draws markedly slower.
struct Game {
    testing_support::TempDir data;
    std::unique_ptr<cafe::GameApp> app;
    std::unique_ptr<cafe::Driver> driver;
    std::string error;
    double firstLoadMs = 0;  // GamePlay's first load and first drawn frame, models read
    double menuWorstMs = 0;  // the slowest menu frame before it (the shader warm-up's)
    double loadedMb = 0;     // resident once the customers are under way after that load

    Game() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!std::getenv("DISPLAY")) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        cafe::Options o;
        o.headless = false;
        o.script = "-";
        o.dataDir = data.path();
        o.assetsDir = CAFE_ASSETS_DIR;
        o.seed = 1;
        o.seedGiven = true;
        o.ads = "none";
        app = cafe::GameApp::create(o, "bench_render", error);
        if (!app) return;
        driver = std::make_unique<cafe::Driver>(*app);
        auto& r = *game::GameManager::instance->Gdata;
        for (int i = 1; i <= 5; ++i) {
            r.GameObjects.push_back("PC_" + std::to_string(i));
            r.GameObjects.push_back("Gaming_Consoles_" + std::to_string(i));
            r.GameObjects.push_back("CCTV_" + std::to_string(i));
        }
        r.GameObjects.insert(r.GameObjects.end(), {"My", "Logo1"});
        r.Paintings = {"Painting1", "Painting2", "Painting3", "Painting4",
                       "Painting5", "Painting6", "Painting7"};
        r.Cars = {"X8", "HeatC11"};
        game::GameManager::instance->Level = 8;
        // The main menu shows for two seconds first, as it does before any player has
        // picked a level.
        for (int i = 0; i < 120; ++i) {
            auto f0 = std::chrono::steady_clock::now();
            frames(1);
            glFinish();
            double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0)
                    .count();
            if (i > 0) menuWorstMs = std::max(menuWorstMs, ms);
        }
        auto t0 = std::chrono::steady_clock::now();
        game::GameManager::instance->ChangeScene("GamePlay");
        frames(1);  // the first drawn frame reads and uploads the models
        glFinish();
        firstLoadMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        frames(1);
        auto* director = game::GamePlayHandler::instance.get();
        if (!director) {
            error = "no level director";
            app.reset();
            return;
        }
        director->SkipStartCutCam();
        director->CafeIsOpen = true;
        frames(300);  // the customers under way
        loadedMb = residentMb();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            app->frame(kFrame);
    }
    // Street: beside the first car, looking at it; café: among the PCs.
    void place(int where) {
        driver->handleLine(where ? R"({"cmd": "look", "name": "PC_3"})"
                                 : R"({"cmd": "look", "name": "Carade"})");
        frames(10);
    }
};

Game& game() {
    static Game g;
    return g;
}

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Resident memory while playing level 8 at one quality: a few seconds in the street, then
// as long in the café. Run before the frame cases, whose probes leave the driver's own
// allocations behind in this process. The qualities run in turn, as a player who tries
// each would; the target: 200 MB at the peak.
void level8Memory(benchmark::State& state) {
    Game& g = game();
    if (!g.app) return state.SkipWithError(g.error.c_str());
    resetPeak();
    g.app->world().get<engine::Application>()->setQualityLevel(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (int where : {0, 1}) {
            g.place(where);
            g.frames(180);
        }
    state.counters["rss_mb"] = residentMb();
    state.counters["rss_peak_mb"] = peakMb();
    heapCounters(state);
}
BENCHMARK(level8Memory)
    ->ArgName("quality")
    ->DenseRange(1, 3)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void level8Frame(benchmark::State& state) {
    Game& g = game();
    if (!g.app) return state.SkipWithError(g.error.c_str());
    int quality = static_cast<int>(state.range(0));
    g.app->world().get<engine::Application>()->setQualityLevel(quality);
    g.place(static_cast<int>(state.range(1)));
    std::string shot = std::string(CAFE_BUILD_DIR) + "/bench-render-q" + std::to_string(quality) +
                       (state.range(1) ? "-cafe" : "-street") + ".png";
    g.driver->handleLine(R"({"cmd": "screenshot", "file": ")" + shot + "\"}");
    g.frames(1);
    auto& stats = g.app->world().get<engine::RenderSystem>()->stats();
    auto t0 = std::chrono::steady_clock::now();
    int64_t n = 0;
    std::vector<bool> mapDrawn;  // the probe redraws its map in the same frames
    mapDrawn.reserve(4096);
    for (auto _ : state) {
        g.app->frame(kFrame);
        glFinish();
        mapDrawn.push_back(stats.textureViews > 0);
        ++n;
    }
    double game = seconds(t0, std::chrono::steady_clock::now()) / static_cast<double>(n);
    state.counters["fps"] = 1 / game;
    state.counters["calls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    // With the probes of this case's earlier rounds (the library runs a case more than
    // once) in the same process: the game's own figure is level8Memory's.
    state.counters["rss_mb"] = residentMb();

    // The probe, on the same window, for as many frames.
    bench_probe::BareProbe probe(g.app->world(), quality);
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    for (int i = 0; i < 5; ++i) {
        probe.draw();
        SDL_GL_SwapWindow(window);
    }
    glFinish();
    auto p0 = std::chrono::steady_clock::now();
    for (int64_t i = 0; i < n; ++i) {
        probe.draw(mapDrawn[static_cast<size_t>(i)]);
        SDL_GL_SwapWindow(window);
        glFinish();
    }
    double bare = seconds(p0, std::chrono::steady_clock::now()) / static_cast<double>(n);
    state.counters["probe_fps"] = 1 / bare;
    state.counters["probe_triangles"] = static_cast<double>(probe.triangles());
    state.counters["vs_probe"] = game / bare;
    state.counters["map_redrawn"] =
        static_cast<double>(std::count(mapDrawn.begin(), mapDrawn.end(), true)) /
        static_cast<double>(n);
}
BENCHMARK(level8Frame)
    ->ArgNames({"quality", "cafe"})
    ->ArgsProduct({{1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime();

}  // namespace

namespace {

// Every shipped model read from its bytes, as the first frame that draws them does (the
// files are in the page cache after the first round). GamePlay's load itself reads none:
// models are read when first drawn, so headless runs never pay for them.
void readEveryModel(benchmark::State& state) {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(CAFE_ASSETS_DIR "/models"))
        if (e.path().extension() == ".glb") files.push_back(*engine::readFile(e.path().string()));
    if (files.empty()) return state.SkipWithError("no models shipped");
    size_t triangles = 0;
    for (auto _ : state) {
        triangles = 0;
        for (const std::string& bytes : files) {
            std::string error;
            auto m = engine::readGlb(bytes, error);
            if (!m) return state.SkipWithError(error.c_str());
            triangles += m->indices.size() / 3;
        }
    }
    state.counters["models"] = static_cast<double>(files.size());
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(readEveryModel)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// GamePlay loaded in the window with its models: the scene itself, then its first drawn
// frame, which sends the models it shows to the GPU. `first_ms` is the run's first load,
// after two seconds of the main menu, which also reads the model files (the timed ones find
// them cached); `menu_worst_ms` the slowest of those menu frames after the first. The
// budget: 100 ms.
void gamePlayLoadInWindow(benchmark::State& state) {
    Game& g = game();
    if (!g.app) return state.SkipWithError(g.error.c_str());
    g.app->world().get<engine::Application>()->setQualityLevel(3);
    std::vector<double> resident;
    for (auto _ : state) {
        if (!g.app->world().loadScene("GamePlay"))
            return state.SkipWithError(g.app->world().lastSceneError().c_str());
        g.frames(1);
        glFinish();
        // Past the frames after a load that let go of what it no longer needs.
        state.PauseTiming();
        g.frames(3);
        resident.push_back(residentMb());
        state.ResumeTiming();
    }
    state.counters["first_ms"] = g.firstLoadMs;
    state.counters["menu_worst_ms"] = g.menuWorstMs;
    // Resident after the first reload and after the last: reloading must not grow it.
    state.counters["rss_0_mb"] = g.loadedMb;
    state.counters["rss_1_mb"] = resident.front();
    state.counters["rss_mb"] = resident.back();
    state.counters["per_reload_mb"] =
        (resident.back() - resident.front()) / static_cast<double>(resident.size() - 1);
    heapCounters(state);
}
BENCHMARK(gamePlayLoadInWindow)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace
