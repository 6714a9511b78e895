// Requests per second of the game back-end on loopback, through the game's own client:
// login, a user-data update (the saved record) and a leaderboard page of 100 rows. Each
// iteration is one request and its answer; with threads, each has its own client.
//
//   ./build/bench/backend/bench_backend
#include <benchmark/benchmark.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "services/backend/backend_host.h"
#include "services/backend/http_backend.h"
#include "tests/support/test_world.h"

namespace backend = services::backend;

namespace {

// One server for the whole run, over a database file (the real write path, synced).
struct Bench {
    Bench() : host(dir.path() + "/bench.sqlite3", settings(), options()) {
        std::string error;
        if (!host.server.start(error)) std::abort();
        // A board of a thousand players.
        for (int i = 0; i < 1000; ++i) {
            auto p =
                host.store.login(backend::IdKind::GameCenter, "G:" + std::to_string(i), true, 1);
            host.store.setDisplayName(p->playerId, "Player " + std::to_string(i));
            host.store.updateStatistics(p->playerId, {{"TotalScore", i * 7 % 5000, 0}});
        }
    }
    static backend::ApiSettings settings() {
        backend::ApiSettings s;
        s.titleId = "BENCH";
        // Every bench client logs in from 127.0.0.1, over and over.
        s.loginsPerAddress = s.accountsPerAddress = {1e9, 1e9};
        return s;
    }
    static backend::ServerOptions options() {
        backend::ServerOptions o;
        o.threads = 8;
        return o;
    }
    testing_support::TempDir dir;
    backend::BackendHost host;
};

Bench& bench() {
    static Bench b;
    return b;
}

// Polls until the answer is in.
void wait(backend::HttpBackend& c, const std::atomic<bool>& done) {
    while (!done.load()) {
        c.poll();
        std::this_thread::yield();
    }
}

std::unique_ptr<backend::HttpBackend> loggedInClient(int thread) {
    auto c = std::make_unique<backend::HttpBackend>(
        backend::HttpBackendOptions{bench().host.server.baseUrl(), false});
    std::atomic<bool> done{false};
    c->loginWithCustomId(
        {"bench-" + std::to_string(thread), true, "BENCH"},
        [&](const backend::LoginResult&) { done = true; },
        [&](const backend::Error&) { std::abort(); });
    wait(*c, done);
    return c;
}

// The stored form of a record with a few dozen owned things, as the game saves it.
std::string sampleRecord() {
    std::string r =
        R"({"TimeInGame":7200,"LevelCompleted":9,"TotalScores":5120,"Cash":182000,)"
        R"("PlayerName":"Mika","SetPlayerName":true,"RemoveAds":false,"FirstTime":false,)"
        R"("FloorTexture":["Floor_Checker","Floor_Wood"],"GameObjects":[)";
    for (int i = 0; i < 60; ++i)
        r += std::string(i ? "," : "") + "\"PC_" + std::to_string(i) + "\"";
    return r + R"(],"Paintings":[],"Cars":["Car_1"],"name":"GameData"})";
}

void BM_Login(benchmark::State& state) {
    bench();
    backend::HttpBackend c({bench().host.server.baseUrl(), false});
    std::string id = "bench-login-" + std::to_string(state.thread_index());
    for (auto _ : state) {
        std::atomic<bool> done{false};
        c.loginWithCustomId(
            {id, true, "BENCH"}, [&](const backend::LoginResult&) { done = true; },
            [&](const backend::Error&) { std::abort(); });
        wait(c, done);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Login)->UseRealTime()->Threads(1)->Threads(4);

void BM_UserDataUpdate(benchmark::State& state) {
    auto c = loggedInClient(state.thread_index());
    std::string record = sampleRecord();
    for (auto _ : state) {
        std::atomic<bool> done{false};
        c->updateUserData(
            {{"GameData", record}}, [&](bool) { done = true; },
            [&](const backend::Error&) { std::abort(); });
        wait(*c, done);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(record.size()));
}
BENCHMARK(BM_UserDataUpdate)->UseRealTime()->Threads(1)->Threads(4);

void BM_Leaderboard(benchmark::State& state) {
    auto c = loggedInClient(state.thread_index());
    for (auto _ : state) {
        std::atomic<bool> done{false};
        c->getLeaderboard(
            "TotalScore", 0, 100,
            [&](const std::optional<std::vector<backend::LeaderboardRow>>& rows) {
                if (!rows || rows->size() != 100) std::abort();
                done = true;
            },
            [&](const backend::Error&) { std::abort(); });
        wait(*c, done);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Leaderboard)->UseRealTime()->Threads(1)->Threads(4);

}  // namespace
