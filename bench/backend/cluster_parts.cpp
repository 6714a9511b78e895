/*
 * Runs a PostgreSQL server, back-end instances and HAProxy as child processes on loopback, each on
 * a port from freePort(). The database and the balancer are ready once their constructors return,
 * while an instance is started by start(). Readiness is found by polling, through pg_isready for
 * the database and answers() for the HTTP parts, and a part that doesn't come up throws
 * std::runtime_error. The files written here go under the caller's `dir`, and the log text is read
 * back into the start-up errors.
 */
#include "bench/backend/cluster_parts.h"

#include <httplib.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace bench_support {

namespace {

const std::string kPgBin = "/usr/lib/postgresql/15/bin/";

// Empty when not root, so no change of user is asked for.
std::optional<RunAs> unprivileged() {
    if (::geteuid() != 0) return std::nullopt;
    // PostgreSQL refuses to run as root.
    const passwd* pw = ::getpwnam("postgres");
    if (!pw) throw std::runtime_error("running as root and there is no 'postgres' user");
    return RunAs{pw->pw_uid, pw->pw_gid};
}

// Not recursive: it is called while the folder is still empty, and what the database's user
// creates inside later is its own anyway.
void giveTo(const std::string& path, const std::optional<RunAs>& user) {
    if (user && ::chown(path.c_str(), user->uid, user->gid) != 0)
        throw std::runtime_error("can't hand " + path + " to the database's user");
}

// A variable that is set but empty counts as unset.
std::string setting(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

// Every `name` in `text` replaced by `value`.
void fill(std::string& text, const std::string& name, const std::string& value) {
    // The search goes on after the inserted value, so a value that contains `name` is not expanded
    // again and the loop ends.
    for (size_t at = text.find(name); at != std::string::npos;
         at = text.find(name, at + value.size()))
        text.replace(at, name.size(), value);
}

// A file that can't be opened reads as an empty string, which LoadBalancer relies on to notice a
// missing template.
std::string readAll(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// A refused connection and a status other than 200 both mean another try. The time is checked only
// between tries, so the last one may run past `seconds`.
bool answers(const std::string& url, const std::string& path, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    httplib::Client c(url);
    // 200,000 microseconds, 0.2 s: short limits keep one hanging try from using up the whole wait.
    c.set_connection_timeout(0, 200'000);
    c.set_read_timeout(1, 0);
    while (std::chrono::steady_clock::now() < until) {
        auto r = c.Get(path.c_str());
        if (r && r->status == 200) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The log lies beside dir_, not in it, so the destructor's removal of dir_ leaves it readable.
ThrowawayPostgres::ThrowawayPostgres(const std::string& dir, const std::string& cores)
    : dir_(dir + "/pg"), log_(dir + "/postgres.log"), user_(unprivileged()) {
    std::filesystem::create_directories(dir_);
    // The database's user must reach its folder through the benchmark's temporary one.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all |
                                          std::filesystem::perms::group_exec |
                                          std::filesystem::perms::others_exec);
    // Must come before initdb, which creates the data folder in here as that user.
    giveTo(dir_, user_);
    std::string data = dir_ + "/data";
    // Trust authentication is why url_ and the tools below carry no password; "bench" becomes the
    // superuser they all connect as.
    if (runToEnd({kPgBin + "initdb", "-D", data, "-U", "bench", "--auth=trust", "-E", "UTF8",
                  "--no-sync", "--no-instructions"},
                 log_, user_) != 0)
        throw std::runtime_error("initdb failed: see " + log_ + "\n" + readAll(log_));
    port_ = freePort();
    {
        // Durable as shipped (fsync, synchronous commit); sized for a few hundred clients.
        std::ofstream conf(data + "/postgresql.conf", std::ios::app);
        // Appended after initdb's own lines: PostgreSQL takes the last value of a repeated name,
        // so these win, and those from the environment, written last, win over these.
        conf << "listen_addresses = '127.0.0.1'\nport = " << port_
             << "\nunix_socket_directories = '" << dir_ << "'\nmax_connections = 300\n"
             << "shared_buffers = 512MB\nfsync = on\nsynchronous_commit = on\n"
             << "full_page_writes = on\nmax_wal_size = 4GB\n"
             // The log's flushes timed, for where a write's time goes.
             << "track_wal_io_timing = on\n";
        // More settings to try, one "name = value" a line.
        if (const char* more = std::getenv("CAFE_BENCH_PG_CONF")) conf << more << "\n";
    }
    // Started directly, not through pg_ctl, so server_ is the postmaster itself, which running()
    // and the destructor's SIGINT must reach.
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{kPgBin + "postgres", "-D", data}, log_, cores, user_);
    // Up to 300 tries with 50 ms between them: at least 15 s for a server that stays up but
    // doesn't answer.
    for (int i = 0; i < 300; ++i) {
        if (runToEnd({kPgBin + "pg_isready", "-q", "-h", "127.0.0.1", "-p", std::to_string(port_)},
                     "/dev/null") == 0) {
            // initdb makes no "bench" database, and creating one needs a server that accepts
            // connections.
            if (runToEnd({kPgBin + "createdb", "-h", "127.0.0.1", "-p", std::to_string(port_), "-U",
                          "bench", "bench"},
                         log_) != 0)
                throw std::runtime_error("createdb failed: see " + log_);
            url_ = "postgresql://bench@127.0.0.1:" + std::to_string(port_) + "/bench";
            return;
        }
        // A server that has exited will never answer, so its log is reported at once.
        if (!server_->running()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw std::runtime_error("PostgreSQL did not start:\n" + readAll(log_));
}

ThrowawayPostgres::~ThrowawayPostgres() {
    // A fast shutdown: open sessions are ended, the data is left whole (then removed).
    if (server_) server_->stop(SIGINT, std::chrono::seconds(30));
    // The server is stopped before its files go; the error code keeps a failed removal from
    // throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

// Several statements in one `text` run as a single transaction unless it has its own BEGIN and
// COMMIT, as psql does with -c. Calls share one output file, so they must not overlap.
std::string ThrowawayPostgres::sql(const std::string& text) const {
    std::string out = dir_ + "/psql.out";
    // Removed first so that an earlier answer can't be read as this one's; a file that isn't there
    // is no error.
    std::filesystem::remove(out);
    int rc = runToEnd(
        {kPgBin + "psql", "-X", "-q", "-t", "-A", "-v", "ON_ERROR_STOP=1", "-h", "127.0.0.1", "-p",
         std::to_string(port_), "-U", "bench", "-d", "bench", "-c", text},
        out);
    std::string answer = readAll(out);
    if (rc != 0) throw std::runtime_error("psql failed (" + text.substr(0, 80) + "): " + answer);
    // A single value comes back bare, "42\n" as "42", but empty rows at the end are lost too.
    while (!answer.empty() && answer.back() == '\n')
        answer.pop_back();
    return answer;
}

std::string ThrowawayPostgres::amcheck() const {
    std::string out = dir_ + "/amcheck.out";
    int rc =
        runToEnd({kPgBin + "pg_amcheck", "--install-missing", "--heapallindexed", "--rootdescend",
                  "-h", "127.0.0.1", "-p", std::to_string(port_), "-U", "bench", "-d", "bench"},
                 out);
    // Only the exit code decides, so a failure to connect also gives a non-empty text.
    return rc == 0 ? std::string() : "exit " + std::to_string(rc) + ": " + readAll(out);
}

// The port is chosen once, here, so an instance started again keeps its URL and its place in the
// balancer's server list.
BackendInstance::BackendInstance(InstanceSettings settings, std::string cores, std::string log)
    : settings_(std::move(settings)),
      cores_(std::move(cores)),
      log_(std::move(log)),
      port_(freePort()) {}

void BackendInstance::start() {
    std::vector<std::string> argv = {settings_.program,
                                     "--title",
                                     "BENCH",
                                     "--bind",
                                     "127.0.0.1",
                                     "--port",
                                     std::to_string(port_),
                                     "--database",
                                     settings_.database,
                                     "--threads",
                                     std::to_string(settings_.threads),
                                     "--logins-per-minute",
                                     "1000000",
                                     "--accounts-per-hour",
                                     "1000000",
                                     "--connections-per-address",
                                     "100000",
                                     "--quiet"};
    // An empty setting leaves the flag out altogether instead of passing an empty value.
    if (!settings_.tokenKeys.empty()) {
        argv.push_back("--token-keys");
        argv.push_back(settings_.tokenKeys);
    }
    if (!settings_.trustedProxy.empty()) {
        argv.push_back("--trusted-proxy");
        argv.push_back(settings_.trustedProxy);
    }
    // The new process is created before the old ChildProcess is released, so a running instance
    // must be killed before start() is called again, or the port is still taken.
    process_ = std::make_unique<ChildProcess>(argv, log_, cores_);
    if (!answers(url(), "/healthz", 10))
        throw std::runtime_error("the instance on port " + std::to_string(port_) +
                                 " did not come up:\n" + readAll(log_));
}

void BackendInstance::kill9() {
    if (process_) process_->kill9();
}

LoadBalancer::LoadBalancer(const std::string& dir, const std::vector<int>& ports,
                           const std::string& source, const std::string& cores)
    : port_(freePort()) {
    // The settings scripts/backend-cluster.sh uses (CAFE_BENCH_PROXY_CONFIG: another file of
    // the same form, to try), but connecting from `source`, so that the benchmark may also
    // reach an instance straight from 127.0.0.1 without a PROXY header.
    std::string templateFile =
        setting("CAFE_BENCH_PROXY_CONFIG", CAFE_SOURCE_DIR "/scripts/haproxy.cfg.in");
    std::string text = readAll(templateFile);
    if (text.empty()) throw std::runtime_error("no HAProxy settings in " + templateFile);
    std::string servers;
    for (size_t i = 0; i < ports.size(); ++i)
        servers += "    server backend-" + std::to_string(i + 1) +
                   " 127.0.0.1:" + std::to_string(ports[i]) + "\n";
    // More settings to try, one a line: global ones (nbthread, tune.*), and the instances'.
    fill(text, "@MAXCONN@", "4096");
    // Order matters: text put in here is searched by the later fills, so it may itself use @PORT@,
    // but an @MAXCONN@ in it would stay as it is.
    fill(text, "@GLOBAL@", "    " + setting("CAFE_BENCH_PROXY_GLOBAL", ""));
    fill(text, "@PORT@", std::to_string(port_));
    fill(text, "@BACKEND@",
         "    source " + source + "\n    " + setting("CAFE_BENCH_PROXY_BACKEND", ""));
    fill(text, "@SERVERS@", servers);
    std::string config = dir + "/haproxy.cfg";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // HAProxy reads it.
    std::ofstream(config) << text;
    std::string log = dir + "/haproxy.log";
    // -db keeps HAProxy in the foreground, so process_ stays the proxy itself and cpuSeconds()
    // measures the right process.
    process_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"haproxy", "-db", "-f", config}, log, cores);
    if (!answers(url(), "/healthz", 10))
        throw std::runtime_error("HAProxy did not come up:\n" + readAll(log));
}

}  // namespace bench_support
