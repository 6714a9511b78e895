/*
 * Starts programs with fork and exec, ends and reaps them, and reads their CPU time from /proc.
 * Both ChildProcess and runToEnd go through launch, which prepares everything that allocates or
 * can throw before the fork. In ChildProcess, pid_ is the whole state: positive while there is a
 * child to reap, -1 afterwards, so a process number the kernel may have reused is not signalled.
 * Core lists for children and for the benchmark itself are read by the same parser.
 */
#include "bench/backend/child_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace bench_support {

namespace {

// "6-8,12" into the set; false when it can't be read.
bool readCores(const std::string& text, cpu_set_t& set) {
    // "6-8,12" is cut at the commas: "6-8" sets 6, 7 and 8, and "12" has no dash, so it is both
    // ends of its range. A comma at the very end is accepted, but an empty piece elsewhere makes
    // stoi throw and the list is refused.
    CPU_ZERO(&set);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        std::string piece = text.substr(at, end - at);
        size_t dash = piece.find('-');
        try {
            int lo = std::stoi(piece.substr(0, dash));
            int hi = dash == std::string::npos ? lo : std::stoi(piece.substr(dash + 1));
            for (int c = lo; c <= hi; ++c)
                CPU_SET(c, &set);
        } catch (const std::exception&) {
            return false;
        }
        at = end + 1;
    }
    // A reversed range such as "8-6" sets nothing, so a list of only those is refused here.
    return CPU_COUNT(&set) > 0;
}

pid_t launch(const std::vector<std::string>& argv, const std::string& log, const std::string& cores,
             std::optional<RunAs> user) {
    cpu_set_t set;
    if (!cores.empty() && !readCores(cores, set))
        throw std::runtime_error("can't read the cores '" + cores + "'");
    // Built before the fork because the child may not allocate. The pointers borrow from argv,
    // which outlives the call, and execvp needs the closing null.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // O_CLOEXEC closes this descriptor at exec, while the copies dup2 puts on 1 and 2 stay open.
    // O_APPEND keeps what an earlier start wrote to the same log.
    int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (out < 0) throw std::runtime_error("can't write " + log + ": " + std::strerror(errno));
    if (user && ::fchown(out, user->uid, user->gid) != 0) {
        // The child still writes through the descriptor it inherits.
    }
    pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here on.
        ::dup2(out, 1);
        ::dup2(out, 2);
        int devnull = ::open("/dev/null", O_RDONLY);
        if (devnull >= 0) ::dup2(devnull, 0);
        // A child of its own group, so that ending it never reaches the benchmark's group.
        ::setpgid(0, 0);
        if (!cores.empty()) ::sched_setaffinity(0, sizeof set, &set);
        // Groups and gid come before setuid, since a process that has given up root can no longer
        // change them. On failure the child exits rather than run the program as the wrong user.
        if (user &&
            (::setgroups(0, nullptr) != 0 || ::setgid(user->gid) != 0 || ::setuid(user->uid) != 0))
            ::_exit(126);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(out);
    if (pid < 0) throw std::runtime_error(std::string("can't fork: ") + std::strerror(errno));
    // For the script that ran the benchmark: what to end should the benchmark itself die.
    if (const char* list = std::getenv("CAFE_BENCH_PID_FILE")) {
        std::ofstream pids(list, std::ios::app);
        pids << pid << "\n";
    }
    return pid;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& log,
                           const std::string& cores, std::optional<RunAs> user)
    : pid_(launch(argv, log, cores, user)) {}

ChildProcess::~ChildProcess() {
    stop(SIGTERM);
}

// Also reaps: WNOHANG returns 0 while the child lives and its pid once it has ended. ECHILD means
// there is nothing left to wait for, so it counts as ended too.
bool ChildProcess::running() {
    if (pid_ <= 0) return false;
    int status = 0;
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_ || (r < 0 && errno == ECHILD)) {
        pid_ = -1;
        return false;
    }
    return true;
}

void ChildProcess::stop(int signal, std::chrono::milliseconds patience) {
    // Each look through running() reaps the child as soon as it ends, so a quick exit costs about
    // 10 ms of waiting, not the whole patience.
    if (!running()) return;
    ::kill(pid_, signal);
    auto until = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < until) {
        if (!running()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill9();
}

void ChildProcess::kill9() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    // SIGKILL can't be caught, so this blocking wait is expected to be short; it leaves no zombie
    // behind.
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

int runToEnd(const std::vector<std::string>& argv, const std::string& log,
             std::optional<RunAs> user) {
    pid_t pid = launch(argv, log, {}, user);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    // A program ended by a signal gives -1; launch's own 126 (user not changed) and 127 (exec
    // failed) come back as ordinary statuses.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void pinThisProcess(const std::string& cores) {
    cpu_set_t set;
    // Affinity belongs to the calling thread and is inherited by those it creates, so call this
    // before starting threads; ones already running keep their cores.
    if (!readCores(cores, set) || ::sched_setaffinity(0, sizeof set, &set) != 0)
        throw std::runtime_error("can't keep the benchmark on the cores '" + cores + "'");
}

namespace {

// utime + stime (clock ticks) and the parent of /proc/PID/stat; false when it is gone.
bool readStat(const std::string& pid, long long& ticks, long long& parent) {
    std::ifstream in("/proc/" + pid + "/stat");
    std::string text;
    // A process can end between the listing of /proc and this read.
    if (!std::getline(in, text)) return false;
    // The name in parentheses may hold spaces: the fields are counted from its end.
    size_t close = text.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    long long value = 0;
    ticks = 0;
    // In "42 (a b) S 7 ..." the text after the name starts at "S", field 3 of the line, so the
    // count starts there: 4 is the parent, 14 and 15 the two times.
    for (int i = 3; rest >> field; ++i) {
        if (i == 4) parent = std::atoll(field.c_str());
        if (i == 14 || i == 15) {
            value = std::atoll(field.c_str());
            ticks += value;
        }
        if (i == 15) return true;
    }
    return false;
}

}  // namespace

double cpuSeconds(pid_t pid) {
    long long total = 0;
    // Only direct children are matched, by their parent field. A child that has ended drops out of
    // the sum with its time, so a later reading can be lower than an earlier one.
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        long long ticks = 0, parent = 0;
        if (!readStat(name, ticks, parent)) continue;
        if (std::atoll(name.c_str()) == pid || parent == pid) total += ticks;
    }
    // At 100 ticks a second, 250 ticks make 2.5 s.
    return static_cast<double>(total) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

int freePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // The port in the zeroed address is 0, which asks the kernel to pick a free one; getsockname
    // then reads which it chose.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("can't find a free port");
    }
    ::close(fd);
    return ntohs(a.sin_port);
}

}  // namespace bench_support
