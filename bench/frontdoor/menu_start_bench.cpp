// The front door's budget: from process start to the first interactive main-menu frame of a
// later launch (no intro) under 400 ms. The game binary is started fresh for every
// iteration and driven through its script pipe; the clock stops when the answer to the first
// frame arrives, which is when the menu has run its start and switched its canvas on.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/preferences.h"
#include "tests/support/test_world.h"

namespace {

// A running game with its driver pipes.
struct Game {
    pid_t pid = -1;
    FILE* in = nullptr;   // the game's script
    FILE* out = nullptr;  // its answers

    // `window`: play in a window; `soundDevice`: with one (SDL's silent dummy device) or with
    // none at all (a sound device that is not there, as on a machine without sound).
    bool start(const std::string& dataDir, bool window, bool soundDevice = true) {
        int toGame[2], fromGame[2];
        if (::pipe(toGame) != 0 || ::pipe(fromGame) != 0) return false;
        pid = ::fork();
        if (pid < 0) return false;
        if (pid == 0) {
            ::dup2(toGame[0], 0);
            ::dup2(fromGame[1], 1);
            ::close(toGame[1]);
            ::close(fromGame[0]);
            std::freopen("/dev/null", "w", stderr);
            if (window) {
                // Without a display the window renders through EGL off screen.
                if (!std::getenv("DISPLAY")) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
                if (soundDevice) {
                    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
                } else {
                    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
                    ::setenv("AUDIODEV", "cafe_no_such_device", 1);
                }
                ::execl(CAFE_BINARY, CAFE_BINARY, "--script", "-", "--data-dir", dataDir.c_str(),
                        "--seed", "1", static_cast<char*>(nullptr));
            }
            ::execl(CAFE_BINARY, CAFE_BINARY, "--headless", "--script", "-", "--data-dir",
                    dataDir.c_str(), "--seed", "1", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(toGame[0]);
        ::close(fromGame[1]);
        in = ::fdopen(toGame[1], "w");
        out = ::fdopen(fromGame[0], "r");
        return in && out;
    }
    // The bare window: started the same way, ready when it says so.
    bool startBare() {
#ifdef CAFE_BARE_WINDOW
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return false;
        pid = ::fork();
        if (pid < 0) return false;
        if (pid == 0) {
            ::dup2(toChild[0], 0);
            ::dup2(fromChild[1], 1);
            ::close(toChild[1]);
            ::close(fromChild[0]);
            if (!std::getenv("DISPLAY")) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
            ::execl(CAFE_BARE_WINDOW, CAFE_BARE_WINDOW, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        in = ::fdopen(toChild[1], "w");
        out = ::fdopen(fromChild[0], "r");
        return in && out;
#else
        return false;
#endif
    }
    std::string readLine() {
        char buf[256];
        return std::fgets(buf, sizeof buf, out) ? std::string(buf) : std::string();
    }
    std::string ask(const std::string& line) {
        std::fputs((line + "\n").c_str(), in);
        std::fflush(in);
        char buf[1 << 16];
        return std::fgets(buf, sizeof buf, out) ? std::string(buf) : std::string();
    }
    int finishBare() {
        std::fputs("bye\n", in);
        std::fclose(in);
        std::fclose(out);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }
    int finish() {
        ask(R"({"cmd": "quit"})");
        std::fclose(in);
        std::fclose(out);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }
};

}  // namespace

// state.range(0): 1 plays in the window (drawing the first frame), 0 headless.
static void BM_ProcessStartToInteractiveMainMenu(benchmark::State& state) {
    const bool window = state.range(0) != 0;
    testing_support::TempDir data;
    {
        // A later launch: the menu has started once before on this device.
        engine::Preferences prefs(data.path() + "/prefs.json");
        prefs.setInt("FirstTime", 1);
    }
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        Game g;
        if (!g.start(data.path(), window)) {
            state.SkipWithError("can't start the game");
            break;
        }
        std::string answer = g.ask(R"({"cmd": "step", "frames": 1})");
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        if (answer.find("\"scene\":\"MainMenu\"") == std::string::npos) {
            state.SkipWithError(("not in the main menu: " + answer).c_str());
            g.finish();
            break;
        }
        std::string canvas = g.ask(R"({"cmd": "field", "field": "MainMenuHandler.canvas"})");
        if (canvas.find("\"enabled\":true") == std::string::npos) {
            state.SkipWithError(("the menu is not interactive yet: " + canvas).c_str());
            g.finish();
            break;
        }
        g.finish();
    }
}
BENCHMARK(BM_ProcessStartToInteractiveMainMenu)
    ->ArgName("window")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The windowed game's first interactive menu frame beside a bare SDL + GL window's first
// frame, started in turns in the same run. state.range(0): 1 with a sound device, 0 without
// one. Reported: game_ms, bare_ms and their ratio (at most 3).
static void BM_WindowedStartBesideBareWindow(benchmark::State& state) {
    const bool sound = state.range(0) != 0;
    testing_support::TempDir data;
    {
        engine::Preferences prefs(data.path() + "/prefs.json");
        prefs.setInt("FirstTime", 1);
    }
    double game = 0, bare = 0;
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    for (auto _ : state) {
        auto t0 = Clock::now();
        Game b;
        if (!b.startBare()) return state.SkipWithError("can't start the bare window");
        std::string ready = b.readLine();
        auto t1 = Clock::now();
        b.finishBare();
        if (ready.rfind("ready", 0) != 0) return state.SkipWithError("no bare window");
        bare += ms(t0, t1);

        auto t2 = Clock::now();
        Game g;
        if (!g.start(data.path(), true, sound)) return state.SkipWithError("can't start the game");
        std::string answer = g.ask(R"({"cmd": "step", "frames": 1})");
        auto t3 = Clock::now();
        g.finish();
        if (answer.find("\"scene\":\"MainMenu\"") == std::string::npos)
            return state.SkipWithError(("not in the main menu: " + answer).c_str());
        game += ms(t2, t3);
        state.SetIterationTime(ms(t2, t3) / 1000);
    }
    double n = static_cast<double>(state.iterations());
    state.counters["game_ms"] = game / n;
    state.counters["bare_ms"] = bare / n;
    state.counters["ratio"] = game / bare;
}
BENCHMARK(BM_WindowedStartBesideBareWindow)
    ->ArgName("sound_device")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
