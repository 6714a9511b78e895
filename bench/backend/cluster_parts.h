#pragma once
// The scaled-out back-end as the cluster benchmark starts it, every part its own process
// on cores of its own: a throwaway PostgreSQL, `cafe-backend` instances over it, and
// HAProxy in front of them. Everything goes, processes and files, when the objects do.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/backend/child_process.h"

namespace bench_support {

// A PostgreSQL of its own in `dir`, started as the `postgres` user when run as root.
class ThrowawayPostgres {
  public:
    ThrowawayPostgres(const std::string& dir, const std::string& cores);
    ~ThrowawayPostgres();
    // "postgresql://bench@127.0.0.1:PORT/bench"
    const std::string& url() const { return url_; }
    int port() const { return port_; }
    // Runs SQL through psql as the database's owner; its output (tuples only, unaligned).
    std::string sql(const std::string& text) const;
    // Checks every table and index (pg_amcheck, every heap row found in its indexes):
    // empty when all is whole, else what it found.
    std::string amcheck() const;
    const std::string& logFile() const { return log_; }
    // The server's and its backends' CPU time so far.
    double cpuSeconds() const { return server_ ? bench_support::cpuSeconds(server_->pid()) : 0; }

  private:
    std::string dir_, log_, url_;
    int port_ = 0;
    std::optional<RunAs> user_;
    std::unique_ptr<ChildProcess> server_;
};

struct InstanceSettings {
    std::string program;    // cafe-backend
    std::string database;   // its --database
    std::string tokenKeys;  // its --token-keys file
    // The load balancer's address, when its connections open with a PROXY header.
    std::string trustedProxy;
    int threads = 8;
};

// One `cafe-backend` on loopback; restartable on the same port after a kill.
class BackendInstance {
  public:
    BackendInstance(InstanceSettings settings, std::string cores, std::string log);
    void start();  // returns once /healthz answers 200; throws when it doesn't in 10 s
    void kill9();
    bool running() { return process_ && process_->running(); }
    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    double cpuSeconds() const { return process_ ? bench_support::cpuSeconds(process_->pid()) : 0; }

  private:
    InstanceSettings settings_;
    std::string cores_, log_;
    int port_;
    std::unique_ptr<ChildProcess> process_;
};

// HAProxy over the instances' ports with health checks, as scripts/backend-cluster.sh runs
// it, but connecting to them from `source` and opening each connection with a PROXY header
// naming the client.
class LoadBalancer {
  public:
    LoadBalancer(const std::string& dir, const std::vector<int>& ports, const std::string& source,
                 const std::string& cores);
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    double cpuSeconds() const { return bench_support::cpuSeconds(process_->pid()); }

  private:
    int port_;
    std::unique_ptr<ChildProcess> process_;
};

// True once `url` + path answers 200 within `seconds`.
bool answers(const std::string& url, const std::string& path, double seconds);

}  // namespace bench_support
