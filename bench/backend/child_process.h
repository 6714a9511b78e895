#pragma once
// Programs a benchmark starts and must not leave behind: a child process with its output
// in a log file, ended when the object goes (however the benchmark ends), or killed on
// purpose.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace bench_support {

struct RunAs {
    uid_t uid;
    gid_t gid;
};

class ChildProcess {
  public:
    // Starts `argv` (looked up on PATH) with stdout and stderr appended to `log`, on the
    // given cores ("6-8"; empty: any) and, when set, as another user. Throws
    // std::runtime_error when it can't be started.
    ChildProcess(const std::vector<std::string>& argv, const std::string& log,
                 const std::string& cores = {}, std::optional<RunAs> user = std::nullopt);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // Sends `signal` and waits up to `patience` for the process to end, then SIGKILL.
    void stop(int signal, std::chrono::milliseconds patience = std::chrono::seconds(10));
    // kill -9, reaped at once.
    void kill9();

  private:
    pid_t pid_ = -1;
};

// Runs `argv` to its end (output to `log`); its exit status, or -1 when it didn't exit.
int runToEnd(const std::vector<std::string>& argv, const std::string& log,
             std::optional<RunAs> user = std::nullopt);

// Keeps this process (its threads to come included) on the given cores.
void pinThisProcess(const std::string& cores);

// CPU time (user and system, seconds) the process has used, with that of its live child
// processes (a database's backends, say); 0 once it is gone.
double cpuSeconds(pid_t pid);

// A port on loopback that nothing listened on a moment ago.
int freePort();

}  // namespace bench_support
