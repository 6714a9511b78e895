// scripts/backend-cluster.sh as whoever runs the servers uses it: start (twice), play through
// the load balancer, lose an instance to kill -9 and keep saving, stop, and nothing is left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "services/backend/http_backend.h"
#include "tests/backend/raw_peer.h"
#include "tests/support/test_world.h"

namespace backend = services::backend;
namespace fs = std::filesystem;

namespace {

const std::string kScript = CAFE_SOURCE_DIR "/scripts/backend-cluster.sh";

// The status stays -1 when the script couldn't be started or was ended by a signal, so it can't
// pass for an exit code.
struct ScriptRun {
    int status = -1;
    std::string output;
    // Drops trailing newlines first, or the last line would be empty: "a\nb\n" gives "b". Text
    // without a newline is returned whole.
    std::string lastLine() const {
        std::string text = output;
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    }
};

// Error output is merged in so that failed checks can show it. Reading ends only when every
// process holding the pipe has closed it, so a background process that kept the script's output
// would block here.
ScriptRun cluster(const std::string& args) {
    ScriptRun r;
    FILE* p = ::popen((kScript + " " + args + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        r.output.append(buf, n);
    int s = ::pclose(p);
    r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return r;
}

// Gives an empty string when the file can't be read; std::stoi then throws for callers that expect
// a pid.
std::string firstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// Gone, or a zombie nobody has reaped yet.
bool running(pid_t pid) {
    // Signal 0 delivers nothing and only asks whether the pid exists. A zombie still does, hence
    // the look at its state below.
    if (::kill(pid, 0) != 0) return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The process name stands in parentheses and may itself hold spaces or ')', so the last ')' is
    // the one to trust. In "812 (haproxy) S 1" the state is two characters after it. A process
    // gone since the first check leaves no text and counts as not running.
    size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

// Asks done() before each poll and gives up after 15 seconds. The steady clock keeps that limit
// unaffected by changes to the system time.
template <class F>
bool pollUntil(backend::BackendClient& c, F done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        c.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// One save as the game makes it; true once acknowledged.
bool save(backend::HttpBackend& c, const std::string& value, std::string& why) {
    std::optional<bool> ok;
    c.updateUserData(
        {{"Progress", value}}, [&](const bool&) { ok = true; },
        [&](const backend::Error& e) {
            why = e.report();
            ok = false;
        });
    // The value is read only once it is known to be set; a timeout counts as a failed save.
    return pollUntil(c, [&] { return ok.has_value(); }) && *ok;
}

}  // namespace

TEST(BackendCluster, ServesThroughTheBalancerOutlivesAKilledInstanceAndStopsWhole) {
    testing_support::TempDir dir;
    const fs::path state = dir.path();
    ::setenv("CAFE_CLUSTER_DIR", dir.path().c_str(), 1);
    ::setenv("CAFE_BACKEND", CAFE_BACKEND_BIN, 1);
    ::setenv("CAFE_CLUSTER_TITLE", "TITLE", 1);
    // Whatever fails below, nothing is left running.
    struct Stopper {
        // A failed ASSERT returns from the test early, and this destructor still runs. Declared
        // after dir, it is destroyed first, while the directory is still there.
        ~Stopper() { cluster("stop --purge"); }
    } stopper;

    ScriptRun started = cluster("start");
    ASSERT_EQ(started.status, 0) << started.output;
    const std::string url = started.lastLine();
    // rfind with position 0 tests for a prefix. The script's last line has to be the address,
    // since the client and the port check both use it.
    ASSERT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << started.output;
    ScriptRun again = cluster("start");
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_NE(again.output.find("already running"), std::string::npos) << again.output;
    EXPECT_EQ(again.lastLine(), url);

    // The secrets are the owner's alone, and the password is on no process's command line.
    for (const char* secret : {"secrets/pgpass", "secrets/token-keys", "secrets/db-password"}) {
        // The mask drops the file type bits, leaving the permissions to compare.
        struct stat st {};
        ASSERT_EQ(::stat((state / secret).c_str(), &st), 0) << secret;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << secret;
    }
    const std::string password = firstLine(state / "secrets/db-password");
    // Must come before the search below: an empty password would be found in every command line.
    ASSERT_GE(password.size(), 32u);
    // Entries that aren't processes, and processes that end during the scan, just read as empty.
    // Arguments are separated by zero bytes, which std::string keeps, so the search covers them
    // all.
    for (const auto& proc : fs::directory_iterator("/proc")) {
        std::ifstream in(proc.path() / "cmdline");
        std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(cmdline.find(password), std::string::npos) << proc.path();
    }

    // A player logs in and saves through the load balancer.
    backend::HttpBackend client({url, false});
    std::optional<bool> loggedIn;
    client.loginWithCustomId(
        {"cluster-player", true, "TITLE"}, [&](const backend::LoginResult&) { loggedIn = true; },
        [&](const backend::Error& e) {
            ADD_FAILURE() << e.report();
            loggedIn = false;
        });
    ASSERT_TRUE(pollUntil(client, [&] { return loggedIn.has_value(); }) && *loggedIn);
    std::string why;
    ASSERT_TRUE(save(client, "1", why)) << why;

    ScriptRun status = cluster("status");
    EXPECT_EQ(status.status, 0) << status.output;
    EXPECT_NE(status.output.find("load balancer: " + url), std::string::npos) << status.output;
    for (int i = 1; i <= 3; ++i)
        EXPECT_NE(status.output.find("backend-" + std::to_string(i) + ": "), std::string::npos);
    // Counts the matches; stepping one past each keeps the search from finding it again.
    size_t up = 0;
    for (size_t at = 0;
         (at = status.output.find("running (balancer: UP)", at)) != std::string::npos; ++at)
        ++up;
    EXPECT_EQ(up, 3u) << status.output;

    // One instance dies without a word; every save still lands, each within one retry, on
    // the others (the session is good on any of them).
    pid_t victim = std::stoi(firstLine(state / "backend-2.pid"));
    // SIGKILL can't be caught, so the instance gets no chance to close anything or sign off.
    ASSERT_EQ(::kill(victim, SIGKILL), 0);
    for (int i = 2; i <= 7; ++i) {
        std::string value = std::to_string(i);
        // The second save runs only if the first failed. It writes the same value, so a first try
        // that landed without an answer does no harm.
        bool saved = save(client, value, why) || save(client, value, why);
        EXPECT_TRUE(saved) << "save " << i << ": " << why;
    }
    std::optional<std::string> stored;
    // A missing entry becomes an empty string and an error its report, so either one fails the
    // comparison with "7" and shows up in the output.
    client.getUserData(
        std::nullopt,
        [&](const backend::UserData& d) {
            stored = d && d->count("Progress") ? d->at("Progress").value : "";
        },
        [&](const backend::Error& e) { stored = e.report(); });
    ASSERT_TRUE(pollUntil(client, [&] { return stored.has_value(); }));
    EXPECT_EQ(*stored, "7");
    status = cluster("status");
    EXPECT_NE(status.output.find("backend-2: "), std::string::npos);
    EXPECT_NE(status.output.find("stopped"), std::string::npos) << status.output;

    // Stop: every process it started is gone and the balancer's port is closed; the data
    // stays until purged; stopping again is fine.
    std::vector<pid_t> pids;
    // The pids are read before the stop, while the files are sure to be there. backend-2 is left
    // out because it was killed above.
    for (const char* file :
         {"haproxy.pid", "backend-1.pid", "backend-3.pid", "postgres/data/postmaster.pid"})
        pids.push_back(std::stoi(firstLine(state / file)));
    ScriptRun stopped = cluster("stop");
    EXPECT_EQ(stopped.status, 0) << stopped.output;
    for (pid_t pid : pids)
        EXPECT_FALSE(running(pid)) << pid;
    int port = std::stoi(url.substr(url.rfind(':') + 1));
    EXPECT_EQ(raw::connectTo(port), -1);
    EXPECT_TRUE(fs::exists(state / "postgres/data/PG_VERSION"));
    EXPECT_EQ(cluster("stop").status, 0);
    // With the cluster down, status reports failure through its exit code, while a repeated stop
    // succeeds.
    EXPECT_NE(cluster("status").status, 0);
    EXPECT_EQ(cluster("stop --purge").status, 0);
    // Purging removes the whole state directory, so the Stopper's own purge at the end runs
    // without one; its result is ignored.
    EXPECT_FALSE(fs::exists(state));
}
