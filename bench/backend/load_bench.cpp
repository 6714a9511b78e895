// The back-end under load and under attack, on loopback: each benchmark plays one scene
// for a few seconds and reports requests per second and latency percentiles (ms) as
// counters. Run them one at a time or all:
//
//   ./build/bench/backend/bench_backend_load
//   CAFE_BENCH_BACKEND=http://127.0.0.1:8080 ./build/bench/backend/bench_backend_load
//       --benchmark_filter='Slow|GameLike|Saves'   (one command line)
//
// The million-player board needs about 0.6 GB of disk: `bench/backend/run.sh
// bench_backend_load --benchmark_filter=Million` runs it with its database in a folder of
// its own that goes however the run ends.
//
// With CAFE_BENCH_BACKEND the scenes that need no seeded database play against that
// server instead (another build of it, say); it must serve the title "BENCH" and let one
// address log in often (--logins-per-minute, --accounts-per-hour).
//
// The in-process server uses the shipped settings except the login limits per address:
// every bench client comes from 127.0.0.1.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

#include "bench/backend/bench_postgres.h"
#include "bench/backend/latencies.h"
#include "engine/net/http_client.h"
#include "engine/net/url.h"
#include "services/backend/backend_host.h"
#include "services/backend/backend_wire.h"
#include "services/backend/http_backend.h"
#include "services/backend/postgres_store.h"
#include "services/backend/sqlite_db.h"
#include "tests/backend/raw_peer.h"
#include "tests/support/test_world.h"

namespace backend = services::backend;
namespace wire = services::backend::wire;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using bench_support::Latencies;

namespace {

void report(benchmark::State& state, Latencies& l, Clock::duration over, const char* what) {
    double seconds = std::chrono::duration<double>(over).count();
    state.counters[std::string(what) + "_per_s"] = static_cast<double>(l.count()) / seconds;
    state.counters["p50_ms"] = l.percentile(50);
    state.counters["p99_ms"] = l.percentile(99);
    state.counters["max_ms"] = l.percentile(100);
}

backend::ApiSettings benchSettings() {
    backend::ApiSettings s;
    s.titleId = "BENCH";
    s.loginsPerAddress = s.accountsPerAddress = {1e9, 1e9};
    return s;
}

// The server a scene plays against: in this process (shipped settings, `threads` handler
// threads), or the one CAFE_BENCH_BACKEND names.
struct Target {
    explicit Target(int threads) {
        if (const char* url = std::getenv("CAFE_BENCH_BACKEND")) {
            base = url;
            std::string error;
            auto parsed = engine::parseUrl(base, error);
            port = parsed ? parsed->port : 0;
            return;
        }
        backend::ServerOptions o;
        o.threads = threads;
        host = std::make_unique<backend::BackendHost>(dir.path() + "/bench.sqlite3",
                                                      benchSettings(), o);
        std::string error;
        if (!host->server.start(error)) std::abort();
        base = host->server.baseUrl();
        port = host->server.port();
    }
    testing_support::TempDir dir;
    std::unique_ptr<backend::BackendHost> host;
    std::string base;
    int port = 0;
};

const std::string kLoginBody = R"({"titleId":"BENCH","customId":"probe","createAccount":true})";

std::string timeRequest() {
    return "GET /BrightmoorTime.php HTTP/1.1\r\nHost: x\r\n\r\n";
}

// The stored form of a record of about 600 bytes, as the game saves it.
std::string sampleRecord() {
    std::string r =
        R"({"TimeInGame":7200,"LevelCompleted":9,"TotalScores":5120,"Cash":182000,)"
        R"("PlayerName":"Mika","SetPlayerName":true,"RemoveAds":false,"FirstTime":false,)"
        R"("FloorTexture":["Floor_Checker","Floor_Wood"],"GameObjects":[)";
    for (int i = 0; i < 42; ++i)
        r += std::string(i ? "," : "") + "\"PC_" + std::to_string(i) + "\"";
    return r + R"(],"Paintings":[],"Cars":["Car_1"],"name":"GameData"})";
}

// Polls until `done`, as a frame loop would, but without a hundred clients' polling
// swamping the machine the server shares: often at first, then every millisecond.
void wait(backend::HttpBackend& c, const std::atomic<bool>& done) {
    auto start = Clock::now();
    while (!done.load()) {
        c.poll();
        std::this_thread::sleep_for(Clock::now() - start < 2ms ? 100us : 1000us);
    }
}

std::unique_ptr<backend::HttpBackend> loggedIn(const std::string& base, const std::string& id) {
    auto c = std::make_unique<backend::HttpBackend>(backend::HttpBackendOptions{base, false});
    std::atomic<bool> done{false};
    c->loginWithCustomId(
        {id, true, "BENCH"}, [&](const backend::LoginResult&) { done = true; },
        [&](const backend::Error& e) {
            std::fprintf(stderr, "login failed: %s\n", e.report().c_str());
            std::abort();
        });
    wait(*c, done);
    return c;
}

// ---- slow and idle clients ------------------------------------------------------------------

// `idle` keep-alive connections that made one call and stay open, `slow` clients that
// trickle a header byte every 100 ms, and one normal client calling the time endpoint on a
// fresh connection as fast as it is answered, for three seconds.
void BM_NormalCallAmidSlowAndIdleClients(benchmark::State& state) {
    auto idleCount = static_cast<int>(state.range(0));
    auto slowCount = static_cast<int>(state.range(1));
    auto threads = static_cast<int>(state.range(2));
    for (auto _ : state) {
        Target target(threads);
        std::vector<int> idle, slow;
        // Spread over loopback addresses, as many players would be.
        auto source = [](int i, int group) {
            return "127.0." + std::to_string(group) + "." + std::to_string(2 + i % 50);
        };
        for (int i = 0; i < idleCount; ++i) {
            int fd = raw::connectTo(target.port, source(i, 10).c_str());
            if (fd < 0) continue;
            raw::sendAll(fd, timeRequest());
            raw::readAnswer(fd, 1s);
            idle.push_back(fd);
        }
        for (int i = 0; i < slowCount; ++i) {
            int fd = raw::connectTo(target.port, source(i, 20).c_str());
            if (fd < 0) continue;
            raw::sendAll(fd, "POST /v1/login/custom-id HTTP/1.1\r\nX-Slow: ");
            slow.push_back(fd);
        }
        std::atomic<bool> stop{false};
        std::thread trickle([&] {
            while (!stop) {
                for (int fd : slow)
                    raw::sendAll(fd, "a");
                std::this_thread::sleep_for(100ms);
            }
        });
        Latencies l;
        size_t failed = 0;
        auto start = Clock::now();
        while (Clock::now() - start < 3s) {
            int fd = raw::connectTo(target.port);
            auto t0 = Clock::now();
            raw::sendAll(fd, timeRequest());
            std::string answer = raw::readAnswer(fd, 15s);
            l.add(Clock::now() - t0);
            if (answer.rfind("HTTP/1.1 200", 0) != 0) ++failed;
            ::close(fd);
        }
        auto over = Clock::now() - start;
        stop = true;
        trickle.join();
        report(state, l, over, "calls");
        state.counters["failed"] = static_cast<double>(failed);
        state.counters["idle_open"] = static_cast<double>(idle.size());
        for (int fd : idle)
            ::close(fd);
        for (int fd : slow)
            ::close(fd);
    }
}
BENCHMARK(BM_NormalCallAmidSlowAndIdleClients)
    ->ArgNames({"idle", "slow", "threads"})
    ->Args({0, 8, 8})
    ->Args({0, 256, 256})
    ->Args({1000, 16, 8})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// ---- game-like clients ----------------------------------------------------------------------

// `clients` players, each with its own logged-in client (and kept-alive connection), each
// making the call `play` makes with its n-th turn, one after the other, for five seconds.
using Play = std::function<void(backend::HttpBackend&, int n, std::function<void()> done,
                                backend::Fail fail)>;

void playClients(benchmark::State& state, int clients, const char* what, const Play& play) {
    Target target(8);
    Latencies l;
    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    std::atomic<int> ready{0};
    std::vector<std::thread> players;
    for (int p = 0; p < clients; ++p)
        players.emplace_back([&, p] {
            auto c = loggedIn(target.base, std::string(what) + "-" + std::to_string(p));
            ++ready;
            while (ready.load() < clients)
                std::this_thread::sleep_for(1ms);
            for (int n = 0; !stop; ++n) {
                std::atomic<bool> done{false};
                auto t0 = Clock::now();
                play(
                    *c, n, [&] { done = true; },
                    [&](const backend::Error&) {
                        ++failures;
                        done = true;
                    });
                wait(*c, done);
                l.add(Clock::now() - t0);
            }
        });
    while (ready.load() < clients)
        std::this_thread::sleep_for(1ms);
    auto start = Clock::now();
    std::this_thread::sleep_for(5s);
    stop = true;
    auto over = Clock::now() - start;
    for (auto& t : players)
        t.join();
    report(state, l, over, what);
    state.counters["failed"] = failures.load();
}

// What a playing game does: save the record, post the score, read the board's top.
void BM_GameLikeClients(benchmark::State& state) {
    std::string record = sampleRecord();
    for (auto _ : state)
        playClients(state, static_cast<int>(state.range(0)), "requests",
                    [&](backend::HttpBackend& c, int n, auto done, auto fail) {
                        if (n % 3 == 0)
                            c.updateUserData(
                                {{"GameData", record}}, [done](bool) { done(); }, fail);
                        else if (n % 3 == 1)
                            c.updateStatistic(
                                "TotalScore", n, 0, [done](bool) { done(); }, fail);
                        else
                            c.getLeaderboard(
                                "TotalScore", 0, 100, [done](const auto&) { done(); }, fail);
                    });
}
BENCHMARK(BM_GameLikeClients)
    ->ArgName("clients")
    ->Arg(120)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// Saves of a record of about 600 bytes, back to back. Every save is answered only once it
// is on disk (SQLite synchronous=FULL in WAL mode: it survives a crash of the server and a
// power cut).
void BM_Saves(benchmark::State& state) {
    std::string record = sampleRecord();
    for (auto _ : state)
        playClients(state, static_cast<int>(state.range(0)), "saves",
                    [&](backend::HttpBackend& c, int, auto done, auto fail) {
                        c.updateUserData(
                            {{"GameData", record}}, [done](bool) { done(); }, fail);
                    });
    state.counters["record_bytes"] = static_cast<double>(record.size());
}
BENCHMARK(BM_Saves)
    ->ArgName("clients")
    ->Arg(32)
    ->Arg(120)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// ---- a board of a million players -------------------------------------------------------------

// A database with `players` accounts on the board (scores with ties), written directly.
void seedBoard(const std::string& file, int players) {
    { backend::SqliteStore schema(file); }
    backend::Db db(file);
    // Written in place: a million rows in one transaction would pile up in a write-ahead
    // log. The store turns the log back on when it opens the file.
    db.exec("PRAGMA journal_mode=DELETE");
    db.exec("PRAGMA synchronous=OFF");
    db.exec("PRAGMA cache_size=-262144");
    // Built in one sort when the store opens the file again, not row by row.
    db.exec("DROP INDEX statistics_board");
    backend::Transaction t(db);
    backend::Statement account(db,
                               "INSERT INTO accounts (player_id, origination, display_name, "
                               "created_at, last_login) VALUES (?1, 1, ?2, 1, 1)");
    backend::Statement stat(db,
                            "INSERT INTO statistics (account, name, version, value, seq) "
                            "VALUES (?1, 'TotalScore', 0, ?2, ?3)");
    for (int i = 0; i < players; ++i) {
        account.reset();
        account.bind(1, "P" + std::to_string(i)).bind(2, "Player " + std::to_string(i)).run();
        stat.reset();
        stat.bind(1, db.lastInsertRowId()).bind(2, int64_t{(i * 7919) % 200000});
        stat.bind(3, int64_t{i + 1}).run();
    }
    backend::Statement seq(db,
                           "INSERT INTO statistic_versions (name, version, next_seq) "
                           "VALUES ('TotalScore', 0, ?1)");
    seq.bind(1, int64_t{players + 1}).run();
    t.commit();
}

// The board's size: a million unless CAFE_BENCH_BOARD_PLAYERS says otherwise (the file
// takes about 0.6 GB a million).
int boardPlayers() {
    const char* n = std::getenv("CAFE_BENCH_BOARD_PLAYERS");
    return n ? std::max(1000, std::atoi(n)) : 1'000'000;
}

// The board on SQLite (a file of the embedded default's kind) or on PostgreSQL.
struct Board {
    explicit Board(bool postgres) {
        backend::ServerOptions o;
        o.threads = 8;
        if (postgres) {
            pg = std::make_unique<bench_support::BenchPostgres>();
            std::string url = pg->freshSchemaUrl();
            bench_support::seedPostgresBoard(url, players);
            host = std::make_unique<backend::BackendHost>(
                std::make_unique<backend::PostgresStore>(url), benchSettings(), o);
        } else {
            seedBoard(dir.path() + "/board.sqlite3", players);
            host = std::make_unique<backend::BackendHost>(dir.path() + "/board.sqlite3",
                                                          benchSettings(), o);
        }
        std::string error;
        if (!host->server.start(error)) std::abort();
    }
    int players = boardPlayers();
    testing_support::TempDir dir;
    std::unique_ptr<bench_support::BenchPostgres> pg;
    std::unique_ptr<backend::BackendHost> host;
};

std::string tokenFor(httplib::Client& http, const std::string& id) {
    auto r = http.Post(wire::kLoginCustomId,
                       R"({"titleId":"BENCH","customId":")" + id + R"(","createAccount":true})",
                       "application/json");
    if (!r || r->status != 200) std::abort();
    size_t at = r->body.find("\"sessionToken\":\"");
    return r->body.substr(at + 16, r->body.find('"', at + 16) - at - 16);
}

httplib::Headers bearer(const std::string& token) {
    return {{"Authorization", "Bearer " + token}};
}

// The first page, the last page (by cursor) and, for comparison, the last page counted
// from the top in the store (as pages were read before cursors); then four clients read
// deep pages in a loop while another posts other players' scores. On SQLite and on
// PostgreSQL (CAFE_BENCH_PG_URL, or a throwaway server), side by side.
void BM_MillionPlayerBoard(benchmark::State& state) {
    for (auto _ : state) {
        Board board(state.range(0) == 1);
        auto& store = board.host->store;
        auto t0 = Clock::now();
        int lastRow = board.players - 100;  // the last page's first row
        auto tail = store.leaderboard("TotalScore", lastRow - 1, 1);
        state.counters["counted_last_page_ms"] =
            std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        std::string cursor = std::to_string(lastRow) + ":" + std::to_string(tail.at(0).value) +
                             ":" + std::to_string(tail.at(0).entryOrder);
        httplib::Client http(board.host->server.baseUrl());
        http.set_keep_alive(true);
        http.set_tcp_nodelay(true);
        std::string token = tokenFor(http, "reader");
        const std::string first = R"({"statistic":"TotalScore","start":0,"maxRows":100})";
        const std::string last =
            R"({"statistic":"TotalScore","after":")" + cursor + R"(","maxRows":100})";
        Latencies firstPage, lastPage;
        for (int i = 0; i < 1000; ++i) {
            auto a = Clock::now();
            auto r = http.Post(wire::kGetLeaderboard, bearer(token), first, "application/json");
            firstPage.add(Clock::now() - a);
            a = Clock::now();
            auto s = http.Post(wire::kGetLeaderboard, bearer(token), last, "application/json");
            lastPage.add(Clock::now() - a);
            if (!r || !s || r->status != 200 || s->status != 200 ||
                s->body.find("\"position\":" + std::to_string(board.players - 1)) ==
                    std::string::npos)
                std::abort();
        }
        state.counters["players"] = board.players;
        state.counters["first_page_p50_ms"] = firstPage.percentile(50);
        state.counters["first_page_p99_ms"] = firstPage.percentile(99);
        state.counters["last_page_p50_ms"] = lastPage.percentile(50);
        state.counters["last_page_p99_ms"] = lastPage.percentile(99);

        std::atomic<bool> stop{false};
        std::atomic<int> pagesRead{0};
        std::vector<std::thread> readers;
        for (int i = 0; i < 4; ++i)
            readers.emplace_back([&] {
                httplib::Client c(board.host->server.baseUrl());
                c.set_keep_alive(true);
                // Without it each page waits out a delayed ACK (~40 ms) and the readers
                // hardly read at all.
                c.set_tcp_nodelay(true);
                std::string mine = tokenFor(c, "deep-" + std::to_string(pagesRead.fetch_add(0)));
                while (!stop) {
                    c.Post(wire::kGetLeaderboard, bearer(mine), last, "application/json");
                    ++pagesRead;
                }
            });
        Latencies updates;
        std::vector<std::string> players;
        for (int i = 0; i < 20; ++i)
            players.push_back(tokenFor(http, "scorer-" + std::to_string(i)));
        auto start = Clock::now();
        for (int n = 0; Clock::now() - start < 3s; ++n) {
            std::string body = R"({"statistics":[{"name":"TotalScore","value":)" +
                               std::to_string(n % 150000) + "}]}";
            auto a = Clock::now();
            auto r = http.Post(wire::kUpdateStatistics,
                               bearer(players[static_cast<size_t>(n) % players.size()]), body,
                               "application/json");
            updates.add(Clock::now() - a);
            if (!r || r->status != 200) std::abort();
        }
        auto over = Clock::now() - start;
        stop = true;
        for (auto& t : readers)
            t.join();
        state.counters["update_p50_ms_under_deep_reads"] = updates.percentile(50);
        state.counters["update_p99_ms_under_deep_reads"] = updates.percentile(99);
        state.counters["updates_per_s"] =
            static_cast<double>(updates.count()) / std::chrono::duration<double>(over).count();
        state.counters["deep_pages_per_s"] =
            pagesRead.load() / std::chrono::duration<double>(over).count();
    }
}
BENCHMARK(BM_MillionPlayerBoard)
    ->ArgName("postgres")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// ---- the game's own fetch against a hostile time server -------------------------------------

size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// How long a scripted run's frame waits on a time server that trickles one byte every
// 100 ms, and one that sends 300 MB: the client's shipped limits (10 s deadline; the
// game caps the time answer at 1 KiB).
void BM_TimeFetchFromAHostileServer(benchmark::State& state) {
    bool huge = state.range(0) == 1;
    for (auto _ : state) {
        raw::Listener peer([huge](int fd, const std::atomic<bool>& stopping) {
            raw::readFor(fd, 20ms);
            if (huge) {
                raw::sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 300000000\r\n\r\n");
                std::string block(1 << 20, '7');
                for (int i = 0; i < 300 && !stopping && raw::sendAll(fd, block); ++i) {
                }
                return;
            }
            raw::sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
            while (!stopping && raw::sendAll(fd, "2"))
                raw::nap(100ms, stopping);
        });
        engine::HttpClientOptions options;
        options.lockstep = true;
        options.maxAnswerBytes = 1024;
        auto client = engine::createHttpClient(options);
        size_t before = residentBytes();
        bool answered = false;
        client->get(peer.url("/BrightmoorTime.php"),
                    [&](const engine::HttpResponse&) { answered = true; });
        auto t0 = Clock::now();
        client->poll();
        state.counters["frame_wait_s"] = std::chrono::duration<double>(Clock::now() - t0).count();
        state.counters["answered"] = answered;
        state.counters["rss_growth_mb"] =
            static_cast<double>(residentBytes() - std::min(before, residentBytes())) / 1e6;
    }
}
BENCHMARK(BM_TimeFetchFromAHostileServer)
    ->ArgName("huge")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
