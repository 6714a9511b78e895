// The scaled-out back-end on loopback: a throwaway PostgreSQL, `cafe-backend` instances
// over it and HAProxy in front, each on cores of its own, all started here and gone at the
// end. Run it through bench/backend/run.sh (it keeps the files in one temporary folder and
// removes it, and ends what was started, however the run ends):
//
//   bench/backend/run.sh bench_backend_cluster                        every scene
//   bench/backend/run.sh bench_backend_cluster --benchmark_filter=Scale
//
// Cores (CAFE_BENCH_CORES_*), for a machine of 15: PostgreSQL 0-7, the instances 8, 9 and 10
// (one each, as if each were a machine of its own), HAProxy 11-12, the clients 13-14. The
// database and the load balancer get what three instances need of them, or they, not the
// instances, set the figure: three instances keep PostgreSQL's processes busy on about five
// cores, and on seven its commits already wait for a core (a write's group takes about 10 %
// longer there), while HAProxy needs under one and a half. The single instance the cluster is
// compared with is the first of the three, on its one core. Each instance has the shipped 32
// handler threads (CAFE_BENCH_THREADS to try others). HAProxy runs with scripts/haproxy.cfg.in, as
// the cluster script runs it (CAFE_BENCH_PROXY_CONFIG names another file of that form to try;
// CAFE_BENCH_PROXY_GLOBAL and CAFE_BENCH_PROXY_BACKEND add a line to its sections).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "bench/backend/bench_postgres.h"
#include "bench/backend/cluster_parts.h"
#include "bench/backend/latencies.h"
#include "services/backend/backend_wire.h"
#include "services/backend/http_backend.h"
#include "tests/support/test_world.h"

namespace backend = services::backend;
namespace wire = services::backend::wire;
using bench_support::BackendInstance;
using bench_support::LoadBalancer;
using bench_support::ThrowawayPostgres;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using bench_support::Latencies;

namespace {

std::string setting(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The pieces every scene starts from: a database, a shared key file and three instances.
struct Cluster {
    explicit Cluster(size_t instances = 3) {
        std::string build = CAFE_BUILD_DIR;
        program = setting("CAFE_BENCH_SERVER", (build + "/apps/cafe-backend/cafe-backend").c_str());
        postgres =
            std::make_unique<ThrowawayPostgres>(dir.path(), setting("CAFE_BENCH_CORES_PG", "0-7"));
        keys = dir.path() + "/token-keys";
        {
            // One current key every instance shares: any of them checks any token.
            std::ofstream k(keys);
            k << "bench " << std::string(64, 'a') << "0123456789abcdef current\n";
        }
        std::filesystem::permissions(
            keys, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        std::string cores = setting("CAFE_BENCH_CORES_INSTANCES", "8,9,10");
        std::vector<std::string> each;
        std::stringstream split(cores);
        for (std::string c; std::getline(split, c, ',');)
            each.push_back(c);
        for (size_t i = 0; i < instances; ++i) {
            bench_support::InstanceSettings s;
            s.program = program;
            s.database = postgres->url();
            s.tokenKeys = keys;
            s.trustedProxy = "127.0.0.2";
            s.threads = std::atoi(setting("CAFE_BENCH_THREADS", "32").c_str());
            servers.push_back(std::make_unique<BackendInstance>(
                s, each[i % each.size()], dir.path() + "/instance-" + std::to_string(i) + ".log"));
            servers.back()->start();
        }
        std::vector<int> ports;
        for (auto& s : servers)
            ports.push_back(s->port());
        balancer = std::make_unique<LoadBalancer>(dir.path(), ports, "127.0.0.2",
                                                  setting("CAFE_BENCH_CORES_PROXY", "11-12"));
    }
    testing_support::TempDir dir;
    std::string program, keys;
    std::unique_ptr<ThrowawayPostgres> postgres;
    std::vector<std::unique_ptr<BackendInstance>> servers;
    std::unique_ptr<LoadBalancer> balancer;
};

// The clients run on cores of their own, apart from the servers they measure.
void pinClients() {
    static bool once = [] {
        bench_support::pinThisProcess(setting("CAFE_BENCH_CORES_CLIENTS", "13-14"));
        return true;
    }();
    (void)once;
}

std::string loginBody(const std::string& id) {
    return R"({"titleId":"BENCH","customId":")" + id + R"(","createAccount":true})";
}

// The record as the game stores it (about 600 bytes), with the write's number inside.
std::string record(int64_t n) {
    std::string r =
        R"({\"TimeInGame\":7200,\"LevelCompleted\":9,\"TotalScores\":5120,\"Cash\":182000,)"
        R"(\"PlayerName\":\"Mika\",\"SetPlayerName\":true,\"RemoveAds\":false,)"
        R"(\"FloorTexture\":[\"Floor_Checker\",\"Floor_Wood\"],\"GameObjects\":[)";
    for (int i = 0; i < 40; ++i)
        r += std::string(i ? "," : "") + "\\\"PC_" + std::to_string(i) + "\\\"";
    return r + R"(],\"Cars\":[\"Car_1\"],\"name\":\"GameData\",\"Write\":)" + std::to_string(n) +
           "}";
}

constexpr int kKeys = 10;  // each player's saves go round ten keys

// One bench player: its own keep-alive connection, a session, and what the server has
// acknowledged of its writes (per key the last save, and the last statistic value).
struct Player {
    std::string id;
    std::string playerId;
    std::string token;
    std::unique_ptr<httplib::Client> http;
    int64_t acked[kKeys];
    int64_t sent[kKeys];
    int64_t ackedStat = -1, sentStat = -1;
    int64_t n = 0;

    Player(std::string name, const std::string& base) : id(std::move(name)) {
        std::fill(std::begin(acked), std::end(acked), -1);
        std::fill(std::begin(sent), std::end(sent), -1);
        connect(base);
    }
    void connect(const std::string& base) {
        http = std::make_unique<httplib::Client>(base);
        http->set_keep_alive(true);
        http->set_tcp_nodelay(true);
        http->set_connection_timeout(2, 0);
        http->set_read_timeout(10, 0);
    }
    bool login() {
        auto r = http->Post(wire::kLoginCustomId, loginBody(id), "application/json");
        if (!r || r->status != 200) return false;
        auto field = [&](const char* name) {
            std::string key = std::string("\"") + name + "\":\"";
            size_t at = r->body.find(key);
            if (at == std::string::npos) return std::string();
            at += key.size();
            return r->body.substr(at, r->body.find('"', at) - at);
        };
        token = field("sessionToken");
        playerId = field("playerId");
        return !token.empty();
    }
    // The n-th turn: a save on even turns, a statistic on odd ones. True when acknowledged.
    bool turn() {
        int64_t mine = n++;
        httplib::Headers auth{{"Authorization", "Bearer " + token}};
        if (mine % 2 == 0) {
            int key = static_cast<int>((mine / 2) % kKeys);
            sent[key] = mine;
            std::string body =
                R"({"data":{"K)" + std::to_string(key) + R"(":")" + record(mine) + "\"}}";
            auto r = http->Post(wire::kUpdateUserData, auth, body, "application/json");
            if (!r || r->status != 200)
                return fail(r ? r->status : 0, r ? r->body : httplib::to_string(r.error()));
            acked[key] = mine;
            return true;
        }
        sentStat = mine;
        std::string body =
            R"({"statistics":[{"name":"TotalScore","value":)" + std::to_string(mine) + "}]}";
        auto r = http->Post(wire::kUpdateStatistics, auth, body, "application/json");
        if (!r || r->status != 200)
            return fail(r ? r->status : 0, r ? r->body : httplib::to_string(r.error()));
        ackedStat = mine;
        return true;
    }
    int lastStatus = 200;

  private:
    bool fail(int status, const std::string& body) {
        if (lastStatus != status)
            std::fprintf(stderr, "%s: HTTP %d %s\n", id.c_str(), status,
                         body.substr(0, 200).c_str());
        lastStatus = status;
        return false;
    }
};

struct LoadResult {
    double perSecond = 0, p50 = 0, p99 = 0, max = 0;
    int failed = 0;
};

// `players` drive writes at `base` as fast as they are answered for `length`.
// With `into`, the latencies go there too (a side measured in several slices).
LoadResult drive(std::vector<std::unique_ptr<Player>>& players, const std::string& base,
                 Clock::duration length, Latencies* into = nullptr) {
    Latencies l;
    std::atomic<int> failed{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (auto& p : players) {
        p->connect(base);
        threads.emplace_back([&, player = p.get()] {
            while (!stop) {
                auto t0 = Clock::now();
                if (player->turn()) {
                    l.add(Clock::now() - t0);
                    if (into) into->add(Clock::now() - t0);
                } else
                    ++failed;
            }
        });
    }
    auto start = Clock::now();
    while (Clock::now() - start < length)
        std::this_thread::sleep_for(10ms);
    stop = true;
    auto over = Clock::now() - start;
    for (auto& t : threads)
        t.join();
    return {static_cast<double>(l.count()) / seconds(over), l.percentile(50), l.percentile(99),
            l.percentile(100), failed.load()};
}

// This process's CPU time so far: the clients' (when they, not the servers, set the figure).
double ownCpuSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

// Transactions the bench database has committed so far. A server process reports its counts
// at most once a second and once it is idle: the pause lets the last slice's in.
double committed(const ThrowawayPostgres& pg) {
    std::this_thread::sleep_for(1200ms);
    return std::atof(
        pg.sql("SELECT xact_commit FROM pg_stat_database WHERE datname = 'bench'").c_str());
}

// The writes the instances have answered so far and their time on them (from a request's
// first byte to its answer), from each one's /metrics: what the client waited beyond it
// went on the way there and back (the load balancer, the network, the client itself).
struct Served {
    double writes = 0, seconds = 0;
    std::vector<double> each;  // writes by instance
};

Served served(const std::vector<std::unique_ptr<BackendInstance>>& servers) {
    Served out;
    for (const auto& s : servers) {
        httplib::Client c(s->url());
        auto r = c.Get("/metrics");
        if (!r || r->status != 200)
            throw std::runtime_error("an instance's /metrics can't be read");
        std::stringstream lines(r->body);
        double before = out.writes;
        for (std::string line; std::getline(lines, line);) {
            for (const char* call : {"update_user_data", "update_statistics"}) {
                std::string calls = std::string("{call=\"") + call + "\"} ";
                std::string sum = "cafe_backend_request_duration_seconds_sum" + calls;
                std::string count = "cafe_backend_request_duration_seconds_count" + calls;
                if (line.rfind(sum, 0) == 0) out.seconds += std::atof(line.c_str() + sum.size());
                if (line.rfind(count, 0) == 0) out.writes += std::atof(line.c_str() + count.size());
            }
        }
        out.each.push_back(out.writes - before);
    }
    return out;
}

// The database's own time on the writes so far: flushing its log at commits (syncs and
// their milliseconds), and, when it keeps statement statistics (CAFE_BENCH_PG_CONF with
// "shared_preload_libraries = 'pg_stat_statements'"), running the write statements.
struct DatabaseTime {
    double syncs = 0, syncMs = 0, statements = 0, statementMs = 0;
};

// True (and ready) when the database keeps statement statistics.
bool keepsStatements(const ThrowawayPostgres& pg) {
    if (pg.sql("SHOW shared_preload_libraries").find("pg_stat_statements") == std::string::npos)
        return false;
    pg.sql("CREATE EXTENSION IF NOT EXISTS pg_stat_statements");
    return true;
}

DatabaseTime databaseTime(const ThrowawayPostgres& pg, bool statements) {
    DatabaseTime t;
    std::stringstream wal(pg.sql("SELECT wal_sync || ' ' || wal_sync_time FROM pg_stat_wal"));
    wal >> t.syncs >> t.syncMs;
    if (statements) {
        std::stringstream run(
            pg.sql("SELECT coalesce(sum(calls), 0) || ' ' || coalesce(sum(total_exec_time), 0) "
                   "FROM pg_stat_statements WHERE query LIKE 'SELECT %cafe\\_%'"));
        run >> t.statements >> t.statementMs;
    }
    return t;
}

std::vector<std::unique_ptr<Player>> loggedInPlayers(const std::string& base, int count,
                                                     const std::string& prefix) {
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < count; ++i) {
        players.push_back(std::make_unique<Player>(prefix + std::to_string(i), base));
        if (!players.back()->login()) throw std::runtime_error("a bench player can't log in");
    }
    return players;
}

// ---- scale-out ------------------------------------------------------------------------------

// Saves and statistic updates from `clients` players, straight at one instance and through
// HAProxy at three, on the same database, in turns.
void BM_ScaleOut(benchmark::State& state) {
    pinClients();
    auto clients = static_cast<int>(state.range(0));
    for (auto _ : state) {
        try {
            Cluster cluster;
            auto players = loggedInPlayers(cluster.balancer->url(), clients, "scale-");
            bool statements = keepsStatements(*cluster.postgres);
            // The two sides take turns, a few seconds each, so that both meet the same
            // machine: what else runs on it comes and goes.
            auto slice =
                std::chrono::seconds(std::atoi(setting("CAFE_BENCH_SECONDS", "4").c_str()));
            int rounds = std::atoi(setting("CAFE_BENCH_ROUNDS", "5").c_str());
            struct Side {
                std::string name, url;
                Latencies latencies;
                double seconds = 0, instanceCpu = 0, pgCpu = 0, proxyCpu = 0, commits = 0,
                       clientCpu = 0, servedWrites = 0, servedSeconds = 0;
                DatabaseTime database;
                std::vector<double> servedEach;
                int failed = 0;
            };
            Side sides[2];
            sides[0].name = "one";
            sides[0].url = cluster.servers[0]->url();
            sides[1].name = "three";
            sides[1].url = cluster.balancer->url();
            for (Side& side : sides)
                drive(players, side.url, 1s);  // warm both paths up
            for (int round = 0; round < rounds; ++round)
                for (Side& side : sides) {
                    double commits = committed(*cluster.postgres);
                    DatabaseTime db0 = databaseTime(*cluster.postgres, statements);
                    double instances = 0;
                    for (auto& i : cluster.servers)
                        instances -= i->cpuSeconds();
                    double pg = cluster.postgres->cpuSeconds();
                    double proxy = cluster.balancer->cpuSeconds();
                    double client = ownCpuSeconds();
                    Served before = served(cluster.servers);
                    auto t0 = Clock::now();
                    side.failed += drive(players, side.url, slice, &side.latencies).failed;
                    side.seconds += seconds(Clock::now() - t0);
                    for (auto& i : cluster.servers)
                        instances += i->cpuSeconds();
                    side.instanceCpu += instances;
                    side.pgCpu += cluster.postgres->cpuSeconds() - pg;
                    side.proxyCpu += cluster.balancer->cpuSeconds() - proxy;
                    side.clientCpu += ownCpuSeconds() - client;
                    Served after = served(cluster.servers);
                    side.servedWrites += after.writes - before.writes;
                    side.servedSeconds += after.seconds - before.seconds;
                    side.servedEach.resize(after.each.size());
                    for (size_t i = 0; i < after.each.size(); ++i)
                        side.servedEach[i] += after.each[i] - before.each[i];
                    side.commits += committed(*cluster.postgres) - commits;
                    DatabaseTime db1 = databaseTime(*cluster.postgres, statements);
                    side.database.syncs += db1.syncs - db0.syncs;
                    side.database.syncMs += db1.syncMs - db0.syncMs;
                    side.database.statements += db1.statements - db0.statements;
                    side.database.statementMs += db1.statementMs - db0.statementMs;
                }
            for (Side& side : sides) {
                // How many cores each part kept busy, on average, while the clients drove it.
                state.counters[side.name + "_writes_per_s"] =
                    static_cast<double>(side.latencies.count()) / side.seconds;
                state.counters[side.name + "_p50_ms"] = side.latencies.percentile(50);
                state.counters[side.name + "_p99_ms"] = side.latencies.percentile(99);
                state.counters[side.name + "_failed"] = side.failed;
                // Where a write's time went: in the instance, and on the way to it and back.
                double inInstance = side.servedSeconds * 1e3 / std::max(1.0, side.servedWrites);
                state.counters[side.name + "_mean_ms"] = side.latencies.mean();
                state.counters[side.name + "_in_instance_ms"] = inInstance;
                state.counters[side.name + "_outside_ms"] = side.latencies.mean() - inInstance;
                // Of the time in the instance: the database running a write's statement (a
                // group's or its own) and flushing its log once the statement is done.
                const DatabaseTime& d = side.database;
                state.counters[side.name + "_log_syncs_per_write"] =
                    d.syncs / std::max(1.0, static_cast<double>(side.latencies.count()));
                state.counters[side.name + "_log_sync_ms"] = d.syncMs / std::max(1.0, d.syncs);
                if (d.statements > 0)
                    state.counters[side.name + "_statement_ms"] = d.statementMs / d.statements;
                // How evenly the load balancer spread them: the busiest instance's share.
                state.counters[side.name + "_busiest_share"] =
                    *std::max_element(side.servedEach.begin(), side.servedEach.end()) /
                    std::max(1.0, side.servedWrites);
                state.counters[side.name + "_instance_cores"] = side.instanceCpu / side.seconds;
                state.counters[side.name + "_postgres_cores"] = side.pgCpu / side.seconds;
                state.counters[side.name + "_haproxy_cores"] = side.proxyCpu / side.seconds;
                state.counters[side.name + "_client_cores"] = side.clientCpu / side.seconds;
                // What each write costs: the database's CPU and the transactions it commits, the
                // instances' CPU (all of them) and the load balancer's.
                double writes = std::max<double>(1, static_cast<double>(side.latencies.count()));
                state.counters[side.name + "_postgres_us_per_write"] = side.pgCpu * 1e6 / writes;
                state.counters[side.name + "_instance_us_per_write"] =
                    side.instanceCpu * 1e6 / writes;
                state.counters[side.name + "_haproxy_us_per_write"] = side.proxyCpu * 1e6 / writes;
                state.counters[side.name + "_commits_per_write"] = side.commits / writes;
            }
            state.counters["ratio"] = state.counters["three_writes_per_s"] /
                                      std::max(1.0, double(state.counters["one_writes_per_s"]));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
    }
}
BENCHMARK(BM_ScaleOut)
    ->ArgName("clients")
    ->Arg(64)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// ---- kill -9 under load -------------------------------------------------------------------

// The game's own client saving its record through the load balancer, as the cloud profile
// does: each save waits for its answer, the next follows a moment later.
struct GameSaver {
    explicit GameSaver(const std::string& base, int index)
        : client(backend::HttpBackendOptions{base, false}), id("game-" + std::to_string(index)) {}
    backend::HttpBackend client;
    std::string id;
    int saves = 0, failed = 0, inARow = 0, mostInARow = 0;
    std::vector<std::string> reasons;

    template <class Call>
    bool wait(Call call) {
        std::atomic<int> outcome{0};
        call([&] { outcome = 1; },
             [&](const backend::Error& e) {
                 if (reasons.size() < 5) reasons.push_back(e.report());
                 outcome = 2;
             });
        while (outcome == 0) {
            client.poll();
            std::this_thread::sleep_for(1ms);
        }
        return outcome == 1;
    }
    bool login() {
        return wait([&](auto ok, auto fail) {
            client.loginWithCustomId(
                {id, true, "BENCH"}, [ok](const backend::LoginResult&) { ok(); }, fail);
        });
    }
    void save(int n) {
        bool ok = wait([&](auto done, auto fail) {
            client.updateUserData(
                {{"GameData", "{\"Cash\":" + std::to_string(n) + "}"}}, [done](bool) { done(); },
                fail);
        });
        ++saves;
        if (ok) {
            inARow = 0;
            return;
        }
        ++failed;
        mostInARow = std::max(mostInARow, ++inARow);
    }
};

// What the database holds of the bench players' writes: per player, the write number of
// each key, and the statistic's value.
struct Stored {
    std::map<std::string, std::map<std::string, int64_t>> saves;
    std::map<std::string, int64_t> statistics;
};

Stored readBack(const ThrowawayPostgres& pg) {
    Stored out;
    std::stringstream rows(
        pg.sql("SELECT a.player_id || ' ' || d.key || ' ' || "
               "coalesce(substring(d.value from '\"Write\":([0-9]+)'), '-1') "
               "FROM user_data d JOIN accounts a ON a.id = d.account"));
    for (std::string player, key; rows >> player >> key;) {
        int64_t n = -1;
        rows >> n;
        out.saves[player][key] = n;
    }
    std::stringstream stats(
        pg.sql("SELECT a.player_id || ' ' || s.value FROM statistics s "
               "JOIN accounts a ON a.id = s.account WHERE s.name = 'TotalScore'"));
    for (std::string player; stats >> player;) {
        int64_t v = -1;
        stats >> v;
        out.statistics[player] = v;
    }
    return out;
}

// Every `every` one of the three instances (in turn) is killed with SIGKILL and started
// again two seconds later, for `length`, while the bench players write through HAProxy and the
// game's own clients save their records. Afterwards every acknowledged write is looked for in the
// database, and the database is checked whole.
void BM_KillNineUnderLoad(benchmark::State& state) {
    pinClients();
    auto clients = static_cast<int>(state.range(0));
    auto length =
        std::chrono::seconds(std::atoi(setting("CAFE_BENCH_CHAOS_SECONDS", "300").c_str()));
    auto every = 10s;
    for (auto _ : state) {
        try {
            Cluster cluster;
            std::string front = cluster.balancer->url();
            auto players = loggedInPlayers(front, clients, "chaos-");
            std::vector<std::unique_ptr<GameSaver>> games;
            for (int i = 0; i < 8; ++i) {
                games.push_back(std::make_unique<GameSaver>(front, i));
                if (!games.back()->login()) throw std::runtime_error("a game can't log in");
            }
            std::atomic<bool> stop{false};
            std::vector<std::thread> gameThreads;
            for (auto& g : games)
                gameThreads.emplace_back([&, game = g.get()] {
                    for (int n = 0; !stop; ++n) {
                        game->save(n);
                        std::this_thread::sleep_for(100ms);
                    }
                });
            int kills = 0;
            double longestRestart = 0;
            std::thread killer([&] {
                auto start = Clock::now();
                for (auto next = start + every; !stop; next += every) {
                    while (Clock::now() < next && !stop)
                        std::this_thread::sleep_for(20ms);
                    if (stop) break;
                    auto& victim = *cluster.servers[static_cast<size_t>(kills) % 3];
                    victim.kill9();
                    ++kills;
                    // Down long enough for the others to carry the load alone, as while a
                    // supervisor brings a crashed one back.
                    for (auto back = Clock::now() + 2s; Clock::now() < back && !stop;)
                        std::this_thread::sleep_for(20ms);
                    auto t0 = Clock::now();
                    victim.start();
                    longestRestart = std::max(longestRestart, seconds(Clock::now() - t0));
                }
            });
            LoadResult load = drive(players, front, length);
            stop = true;
            killer.join();
            for (auto& t : gameThreads)
                t.join();

            // Every acknowledged save must still be there, or a later one of the same key
            // (sent, maybe not acknowledged, by the same player) over it.
            Stored stored = readBack(*cluster.postgres);
            int64_t acknowledged = 0, lost = 0, impossible = 0;
            for (auto& p : players) {
                auto& mine = stored.saves[p->playerId];
                for (int k = 0; k < kKeys; ++k) {
                    auto it = mine.find("K" + std::to_string(k));
                    int64_t there = it == mine.end() ? -1 : it->second;
                    if (p->acked[k] >= 0) ++acknowledged;
                    if (there < p->acked[k]) ++lost;
                    if (there > p->sent[k]) ++impossible;
                }
                auto st = stored.statistics.find(p->playerId);
                int64_t value = st == stored.statistics.end() ? -1 : st->second;
                if (p->ackedStat >= 0) ++acknowledged;
                if (value < p->ackedStat) ++lost;
                if (value > p->sentStat) ++impossible;
            }
            int64_t acksMade = 0;
            for (auto& p : players)
                acksMade += p->n;
            int gameSaves = 0, gameFailed = 0, gameInARow = 0;
            for (auto& g : games) {
                gameSaves += g->saves;
                gameFailed += g->failed;
                gameInARow = std::max(gameInARow, g->mostInARow);
                for (const auto& r : g->reasons)
                    std::fprintf(stderr, "game save failed: %s\n", r.c_str());
            }
            // The database afterwards: every table and index whole, no row pointing nowhere.
            std::string amcheck = cluster.postgres->amcheck();
            std::string orphans = cluster.postgres->sql(
                "SELECT (SELECT count(*) FROM user_data d LEFT JOIN accounts a ON a.id = "
                "d.account WHERE a.id IS NULL) + (SELECT count(*) FROM statistics s LEFT JOIN "
                "accounts a ON a.id = s.account WHERE a.id IS NULL) + (SELECT count(*) FROM "
                "logins l LEFT JOIN accounts a ON a.id = l.account WHERE a.id IS NULL)");
            state.counters["kills"] = kills;
            state.counters["longest_restart_s"] = longestRestart;
            state.counters["writes_per_s"] = load.perSecond;
            state.counters["p99_ms"] = load.p99;
            state.counters["max_ms"] = load.max;
            state.counters["writes_failed"] = load.failed;
            state.counters["writes_sent"] = static_cast<double>(acksMade);
            state.counters["last_acks_checked"] = static_cast<double>(acknowledged);
            state.counters["acks_lost"] = static_cast<double>(lost);
            state.counters["never_sent_but_stored"] = static_cast<double>(impossible);
            state.counters["game_saves"] = gameSaves;
            state.counters["game_saves_failed"] = gameFailed;
            state.counters["game_failures_in_a_row"] = gameInARow;
            state.counters["amcheck_ok"] = amcheck.empty();
            state.counters["orphan_rows"] = std::atof(orphans.c_str());
            if (!amcheck.empty()) std::fprintf(stderr, "pg_amcheck: %s\n", amcheck.c_str());
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
    }
}
BENCHMARK(BM_KillNineUnderLoad)
    ->ArgName("clients")
    ->Arg(64)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// ---- a board of a million players on PostgreSQL ------------------------------------------------

int boardPlayers() {
    return std::max(1000, std::atoi(setting("CAFE_BENCH_BOARD_PLAYERS", "1000000").c_str()));
}

// The first page and the last one (by cursor) of a board of a million players, straight
// from one instance and through HAProxy.
void BM_MillionPlayerBoardOnPostgres(benchmark::State& state) {
    pinClients();
    int count = boardPlayers();
    for (auto _ : state) {
        try {
            Cluster cluster(1);
            auto& pg = *cluster.postgres;
            auto t0 = Clock::now();
            bench_support::seedPostgresBoard(pg.url(), count);
            state.counters["seed_s"] = seconds(Clock::now() - t0);
            // The last page's cursor: the row just before it.
            std::string before = pg.sql(
                "SELECT value || ':' || seq FROM statistics WHERE name = 'TotalScore' AND "
                "version = 0 ORDER BY value DESC, seq ASC OFFSET " +
                std::to_string(count - 101) + " LIMIT 1");
            std::string cursor = std::to_string(count - 100) + ":" + before;
            const std::string first = R"({"statistic":"TotalScore","start":0,"maxRows":100})";
            const std::string last =
                R"({"statistic":"TotalScore","after":")" + cursor + R"(","maxRows":100})";
            auto pages = [&](const std::string& base, const char* name) {
                Player reader(std::string("reader-") + name, base);
                if (!reader.login()) throw std::runtime_error("the reader can't log in");
                httplib::Headers auth{{"Authorization", "Bearer " + reader.token}};
                Latencies top, bottom;
                for (int i = 0; i < 1000; ++i) {
                    auto a = Clock::now();
                    auto r =
                        reader.http->Post(wire::kGetLeaderboard, auth, first, "application/json");
                    top.add(Clock::now() - a);
                    a = Clock::now();
                    auto s =
                        reader.http->Post(wire::kGetLeaderboard, auth, last, "application/json");
                    bottom.add(Clock::now() - a);
                    if (!r || !s || r->status != 200 || s->status != 200 ||
                        s->body.find("\"position\":" + std::to_string(count - 1)) ==
                            std::string::npos)
                        throw std::runtime_error("a page is wrong: " + (s ? s->body.substr(0, 300)
                                                                          : std::string("none")));
                }
                std::string n = name;
                state.counters[n + "_first_p50_ms"] = top.percentile(50);
                state.counters[n + "_first_p99_ms"] = top.percentile(99);
                state.counters[n + "_last_p50_ms"] = bottom.percentile(50);
                state.counters[n + "_last_p99_ms"] = bottom.percentile(99);
            };
            pages(cluster.servers[0]->url(), "direct");
            pages(cluster.balancer->url(), "proxied");
            state.counters["players"] = count;
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
    }
}
BENCHMARK(BM_MillionPlayerBoardOnPostgres)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
