/*
 * Serves HTTP/1.1 with one epoll thread and a pool of handler threads. The loop thread accepts
 * connections, parses requests and queues whole ones as tasks; a handler thread runs the callback,
 * sends what the socket takes and passes the rest back through `finished`, waking the loop by
 * eventfd. The connection table belongs to the loop thread, while `mutex` guards the two queues.
 * Binding comes before any thread starts, and stopping joins the loop before the handlers.
 */
#include "services/backend/event_http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "services/backend/proxy_header.h"

namespace services::backend {

namespace {

using Clock = std::chrono::steady_clock;

// Keys kept in epoll's user data. Connection ids count up from 2, so they never meet these two.
constexpr uint64_t kListenKey = 0;
constexpr uint64_t kWakeKey = 1;
constexpr size_t kReadBudget = 64 * 1024;  // per connection per wake: no one starves the rest
// Also the longest epoll_wait, so deadlines are looked at even when no socket has news.
constexpr auto kSweepEvery = std::chrono::milliseconds(20);

const char* reasonPhrase(int status) {
    switch (status) {
        case 100:
            return "Continue";
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 413:
            return "Content Too Large";
        case 417:
            return "Expectation Failed";
        case 429:
            return "Too Many Requests";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 503:
            return "Service Unavailable";
        case 505:
            return "HTTP Version Not Supported";
        default:
            return status < 400 ? "OK" : "Error";
    }
}

// The Content-Length is what lets a client find the end of the body on a connection that stays
// open.
std::string render(const HttpAnswer& a, bool keepAlive) {
    std::string out = "HTTP/1.1 " + std::to_string(a.status) + " " + reasonPhrase(a.status) +
                      "\r\nContent-Type: " + a.contentType +
                      "\r\nContent-Length: " + std::to_string(a.body.size()) +
                      (keepAlive ? "\r\nConnection: keep-alive" : "\r\nConnection: close");
    for (const auto& [name, value] : a.headers)
        out += "\r\n" + name + ": " + value;
    out += "\r\n\r\n";
    out += a.body;
    return out;
}

// Gives the bare address without its port, as the per-address limits and the proxy set compare it;
// another address family gives an empty string.
std::string peerAddress(const sockaddr_storage& a) {
    char text[INET6_ADDRSTRLEN] = {};
    if (a.ss_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(a).sin_addr, text, sizeof text);
    } else if (a.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(a);
        // An IPv4 client on a dual-stack socket is the same client as on an IPv4 one.
        if (IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr))
            inet_ntop(AF_INET, &v6.sin6_addr.s6_addr[12], text, sizeof text);
        else
            inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    }
    return text;
}

// A connection turned away before its request is read: a short answer says why, if it fits.
void sendRefusal(int fd, const EventHttpServer::Refusal& refusal) {
    std::string text = render(refusal(503, "too many connections"), false);
    // Tried once, as the callers close the socket right afterwards. MSG_NOSIGNAL turns a vanished
    // peer into an error instead of a SIGPIPE that would end the process.
    [[maybe_unused]] ssize_t sent = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
}

}  // namespace

const char* refusedName(Refused why) {
    // There is no default label, so a compiler that checks enum switches can point out a new
    // reason without a name.
    switch (why) {
        case Refused::TooManyConnections:
            return "too_many_connections";
        case Refused::TooManyFromAddress:
            return "too_many_from_address";
        case Refused::BadProxyHeader:
            return "bad_proxy_header";
        case Refused::Malformed:
            return "malformed";
        case Refused::TooLarge:
            return "too_large";
        case Refused::Timeout:
            return "timeout";
        case Refused::Busy:
            return "busy";
        case Refused::Count:
            break;
    }
    return "other";
}

struct EventHttpServer::Impl {
    // Says who may use the socket: the loop in Reading and Writing, a handler thread in Handling.
    enum class Phase { Reading, Handling, Writing };

    struct Connection {
        int fd = -1;
        std::string address;
        HttpRequestReader reader;
        // Bytes received but not yet taken by the reader; a request sent ahead of the previous
        // answer waits here.
        std::string in;
        std::string out;
        size_t outSent = 0;
        Phase phase = Phase::Reading;
        bool watched = false;  // in the epoll set (not while a handler has it)
        bool keepAlive = true;
        bool continueSent = false;
        // From a trusted proxy, its PROXY header not read yet: the address is the proxy's.
        bool awaitingProxy = false;
        bool counted = false;  // in perAddress under `address`
        Clock::time_point opened;
        Clock::time_point idleSince;     // when it last waited for a request
        Clock::time_point requestStart;  // the current request's first byte
        Clock::time_point writeStart;
        RequestRecord record;  // of the request under way
    };

    // Carries copies of what a handler needs, so that handler threads never touch a Connection,
    // which the loop may change or erase.
    struct Task {
        uint64_t id;
        int fd;
        HttpRequest request;
        std::string address;
        Clock::time_point start;
        bool last;  // the connection's: it has lived its time
    };

    // A handled request: its answer was sent from the handler's thread as far as the
    // socket took it; the loop sends the rest.
    struct Finished {
        uint64_t id;
        std::string unsent;
        bool keepAlive;
    };

    EventServerOptions options;
    Handler handler;
    Refusal refusal;
    Logger log;

    int listenFd = -1;
    int epollFd = -1;
    int wakeFd = -1;
    std::thread loopThread;
    std::vector<std::thread> workers;
    std::atomic<bool> stopping{false};

    // Loop thread only.
    std::unordered_map<uint64_t, Connection> connections;
    HttpCounters counters;  // counters.open: connections.size(), for the handler threads
    std::unordered_map<std::string, size_t> perAddress;
    // Ids are not reused, unlike descriptors: a late event for a closed connection finds no entry
    // rather than a newer client's.
    uint64_t nextId = 2;
    Clock::time_point lastSweep;
    Clock::time_point acceptPausedUntil;
    bool acceptPaused = false;

    // Shared with the handler threads.
    std::mutex mutex;
    std::condition_variable work;
    std::deque<Task> tasks;
    std::deque<Finished> finished;
    bool workersStopping = false;

    Impl(EventServerOptions o, Handler h, Refusal r, Logger l)
        : options(std::move(o)), handler(std::move(h)), refusal(std::move(r)), log(std::move(l)) {}

    // stop() sets listenFd to -1 after closing it, so it is not closed a second time here.
    ~Impl() {
        if (listenFd >= 0) ::close(listenFd);
        if (epollFd >= 0) ::close(epollFd);
        if (wakeFd >= 0) ::close(wakeFd);
    }

    // Listens on the first address the lookup gives, then sets up the epoll set with the listening
    // socket and the wake-up descriptor in it. Must succeed before the loop or a handler thread
    // starts.
    bool bind(std::string& error, int& port) {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_PASSIVE;
        addrinfo* found = nullptr;
        std::string service = std::to_string(options.port);
        if (getaddrinfo(options.bindAddress.c_str(), service.c_str(), &hints, &found) != 0 ||
            !found) {
            error = "'" + options.bindAddress + "' is not an address of this machine";
            return false;
        }
        listenFd = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        bool ok = listenFd >= 0 && ::bind(listenFd, found->ai_addr, found->ai_addrlen) == 0 &&
                  ::listen(listenFd, 1024) == 0;
        freeaddrinfo(found);
        if (!ok) {
            error = "can't listen on " + options.bindAddress + ":" + service + " (" +
                    std::strerror(errno) + ")";
            return false;
        }
        sockaddr_storage bound{};
        socklen_t len = sizeof bound;
        ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&bound), &len);
        // Asked back from the socket, since a configured port of 0 means the system has picked
        // one. Ports are in network byte order there.
        port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                                 : reinterpret_cast<sockaddr_in&>(bound).sin_port);
        epollFd = ::epoll_create1(EPOLL_CLOEXEC);
        // Non-blocking, so that the loop can read it until it is empty without getting stuck.
        wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        watch(listenFd, kListenKey, EPOLLIN, EPOLL_CTL_ADD);
        watch(wakeFd, kWakeKey, EPOLLIN, EPOLL_CTL_ADD);
        return true;
    }

    // A connection's events; while a handler has it, it is out of the set altogether (no
    // wake-ups for it, and it is not closed under the handler).
    void arm(uint64_t id, Connection& c, uint32_t events) {
        // epoll refuses to add a descriptor it already has and to modify one it lacks, so
        // `watched` must follow the set exactly.
        watch(c.fd, id, events, c.watched ? EPOLL_CTL_MOD : EPOLL_CTL_ADD);
        c.watched = true;
    }

    // Takes the descriptor out rather than asking for no events, because epoll reports errors and
    // hang-ups even then.
    void disarm(Connection& c) {
        if (c.watched) ::epoll_ctl(epollFd, EPOLL_CTL_DEL, c.fd, nullptr);
        c.watched = false;
    }

    // Looked at when a request is queued or answered, so age ends a connection after an answer and
    // does not cut a request short.
    bool livedOut(const Connection& c) const {
        return Clock::now() - c.opened >= options.connectionLifetime;
    }

    // Called from handler threads too, hence the atomic. A slightly old count only shifts when
    // keep-alive stops, so relaxed order is enough.
    bool crowded() const {
        return counters.open.load(std::memory_order_relaxed) > options.crowdedConnections;
    }

    // Events are level-triggered: whatever a pass leaves unread or unaccepted is reported again by
    // the next wait.
    void watch(int fd, uint64_t key, uint32_t events, int op) {
        epoll_event e{};
        e.events = events;
        e.data.u64 = key;
        ::epoll_ctl(epollFd, op, fd, &e);
    }

    // Writes to an eventfd add up, so several wake-ups may be seen as one; deliverFinished
    // therefore takes the whole queue.
    void wake() {
        uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeFd, &one, sizeof one);
    }

    // ---- the loop ---------------------------------------------------------------------------

    void loop() {
        epoll_event events[256];
        lastSweep = Clock::now();
        while (!stopping) {
            // A failed or interrupted wait gives -1, and the loop over the events then does not
            // run.
            int n = ::epoll_wait(epollFd, events, 256, static_cast<int>(kSweepEvery.count()));
            for (int i = 0; i < n; ++i) {
                uint64_t key = events[i].data.u64;
                if (key == kListenKey) {
                    acceptAll();
                } else if (key == kWakeKey) {
                    uint64_t count;
                    // Emptied before the answers are fetched. An answer queued after that fetch
                    // writes to the descriptor again, so it gets its own wake-up.
                    while (::read(wakeFd, &count, sizeof count) > 0) {
                    }
                    deliverFinished();
                } else {
                    onEvent(key, events[i].events);
                }
            }
            if (Clock::now() - lastSweep >= kSweepEvery) sweep();
        }
    }

    void acceptAll() {
        for (;;) {
            sockaddr_storage peer{};
            socklen_t len = sizeof peer;
            int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&peer), &len,
                               SOCK_NONBLOCK | SOCK_CLOEXEC);
            // Usually just the end of the waiting connections, as the listening socket does not
            // block.
            if (fd < 0) {
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                    // Out of descriptors: stop listening a moment instead of spinning on it.
                    acceptPaused = true;
                    acceptPausedUntil = Clock::now() + std::chrono::milliseconds(100);
                    // With no events asked for, new clients wait in the kernel's backlog until
                    // sweep() turns listening on again.
                    watch(listenFd, kListenKey, 0, EPOLL_CTL_MOD);
                }
                return;
            }
            std::string address = peerAddress(peer);
            if (connections.size() >= options.maxConnections) {
                counters.count(Refused::TooManyConnections);
                sendRefusal(fd, refusal);
                ::close(fd);
                continue;
            }
            // A proxy's connections are many clients': each is held to the per-address cap
            // once its header has said whose it is.
            bool proxied = options.trustedProxies.contains(address);
            if (!proxied && !admit(address)) {
                sendRefusal(fd, refusal);
                ::close(fd);
                continue;
            }
            int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            uint64_t id = nextId++;
            Connection& c = connections[id];
            c.fd = fd;
            c.address = std::move(address);
            c.counted = !proxied;
            // Until its header is read, the connection counts towards the total but towards no
            // address.
            c.awaitingProxy = proxied;
            c.reader = HttpRequestReader(options.limits);
            // For a proxied connection requestStart is also where the deadline for the PROXY
            // header begins.
            c.opened = c.idleSince = c.requestStart = Clock::now();
            arm(id, c, EPOLLIN);
            counters.open = connections.size();
        }
    }

    // Takes one of the address's connections; false (counted) when it holds all it may.
    bool admit(const std::string& address) {
        // Creates a zero entry for a new address. With a cap of 0 it is erased again below, so
        // refused addresses do not pile up in the map.
        size_t& mine = perAddress[address];
        if (mine >= options.maxConnectionsPerAddress) {
            if (mine == 0) perAddress.erase(address);
            counters.count(Refused::TooManyFromAddress);
            return false;
        }
        ++mine;
        return true;
    }

    // Reads a trusted proxy's header: the connection then is the client's it names. False
    // when the connection was closed (no valid header, or that client holds all it may).
    bool readProxy(uint64_t id, Connection& c) {
        ProxyHeader h = readProxyHeader(c.in);
        // True here only means that the connection is still open; the caller looks at
        // awaitingProxy to see that the header is incomplete.
        if (h.state == ProxyHeader::State::NeedMore) return true;
        if (h.state == ProxyHeader::State::Invalid) {
            counters.count(Refused::BadProxyHeader);
            close(id);
            return false;
        }
        // Removes just the header, since the first bytes of the request may have come with it.
        c.in.erase(0, h.length);
        c.awaitingProxy = false;
        // When the header names no source, the proxy's own address stays and is the one held to
        // the cap.
        if (!h.source.empty()) c.address = std::move(h.source);
        if (!admit(c.address)) {
            sendRefusal(c.fd, refusal);
            close(id);
            return false;
        }
        c.counted = true;
        return true;
    }

    // Gives back the address's place if one was taken, then erases the entry. Any reference to
    // this Connection dangles afterwards, so callers must return without touching it; that goes
    // equally for callers of write, answer and process, which can end up here.
    void close(uint64_t id) {
        auto it = connections.find(id);
        if (it == connections.end()) return;
        ::close(it->second.fd);  // also leaves the epoll set
        auto a = it->second.counted ? perAddress.find(it->second.address) : perAddress.end();
        if (a != perAddress.end() && --a->second == 0) perAddress.erase(a);
        connections.erase(it);
        counters.open = connections.size();
    }

    void onEvent(uint64_t id, uint32_t events) {
        auto it = connections.find(id);
        // An earlier event of the same batch may have closed this connection.
        if (it == connections.end()) return;
        Connection& c = it->second;
        if (c.phase == Phase::Writing && (events & EPOLLOUT)) {
            write(id, c);
            return;
        }
        if (c.phase != Phase::Reading) return;
        char buf[16 * 1024];
        size_t taken = 0;
        // The budget is checked before each read, so a pass can exceed it by less than one buffer.
        // Data still in the socket brings the connection back on the next wait.
        while (taken < kReadBudget) {
            ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
            if (n > 0) {
                c.in.append(buf, static_cast<size_t>(n));
                taken += static_cast<size_t>(n);
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                close(id);
                return;
            }
            if (errno != EINTR) break;
        }
        process(id, c);
    }

    // Reads what has arrived into the request; a whole one goes to a handler.
    void process(uint64_t id, Connection& c) {
        // The order of the tests matters: when readProxy returns false the connection is gone, and
        // the short circuit keeps `c` from being read. The other two cases are an incomplete
        // header and a header with nothing after it yet.
        if (c.awaitingProxy && (!readProxy(id, c) || c.awaitingProxy || c.in.empty())) return;
        // The clock starts at a request's first byte, not at the connection's last answer. A
        // request that was waiting in `in` starts its clock when it is first looked at.
        if (!c.reader.started() && !c.in.empty()) c.requestStart = Clock::now();
        HttpRequestReader::State s = c.reader.feed(c.in);
        if (s == HttpRequestReader::State::Failed) {
            int status = c.reader.status();
            // 431 stands for an oversized head and 413 for an oversized body; both count as too
            // large.
            counters.count(status == 413 || status == 431 ? Refused::TooLarge : Refused::Malformed);
            // No method or path can be relied on after a failed parse, so the log gets dashes.
            c.record = RequestRecord{"-", "-", c.address, c.reader.status(), {}};
            // The connection has to end, because it is unknown where the next request would begin.
            answer(id, c, refusal(c.reader.status(), c.reader.reason()), false);
            return;
        }
        if (s == HttpRequestReader::State::NeedMore) {
            if (c.reader.awaitsContinue() && !c.continueSent) {
                // Remembered because this branch runs again for every further piece of the body.
                c.continueSent = true;
                const char text[] = "HTTP/1.1 100 Continue\r\n\r\n";
                // The size less one leaves out the string's closing zero byte.
                [[maybe_unused]] ssize_t n = ::send(c.fd, text, sizeof text - 1, MSG_NOSIGNAL);
            }
            return;
        }
        HttpRequest request = c.reader.take();
        c.continueSent = false;
        // Recorded before the request is moved into the queue; the refusal for a full queue still
        // needs it.
        c.record = RequestRecord{request.method, request.path, c.address, 0, {}};
        bool keepAlive = request.keepAlive;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // The request is moved only if there is room, and the phase then tells the code below
            // which way it went.
            if (tasks.size() < options.maxQueuedRequests) {
                tasks.push_back(
                    {id, c.fd, std::move(request), c.address, c.requestStart, livedOut(c)});
                c.phase = Phase::Handling;
                c.keepAlive = keepAlive;
            }
        }
        // A handler may already be at work on the task here, but its result can't be delivered
        // before the disarm, as delivering is done by this same thread.
        if (c.phase == Phase::Handling) {
            disarm(c);  // nothing more is read until it is answered
            work.notify_one();
            return;
        }
        counters.count(Refused::Busy);
        answer(id, c, refusal(503, "the server is too busy: try again shortly"), false);
    }

    // Sends an answer made on the loop thread, which are the refusals; answers from the handler
    // are logged and rendered in serve().
    void answer(uint64_t id, Connection& c, const HttpAnswer& a, bool keepAlive) {
        c.record.status = a.status;
        c.record.took =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - c.requestStart);
        if (log) log(c.record);
        // Settled before rendering, because the Connection header must announce what write() does
        // once everything is sent.
        c.keepAlive = keepAlive && !crowded() && !stopping && !livedOut(c);
        c.out = render(a, c.keepAlive);
        c.outSent = 0;
        c.phase = Phase::Writing;
        c.writeStart = Clock::now();
        write(id, c);
    }

    // Sends what is left of `out`, then closes the connection or makes it ready for the next
    // request. Also called with nothing left to send, just for that last step.
    void write(uint64_t id, Connection& c) {
        while (c.outSent < c.out.size()) {
            ssize_t n =
                ::send(c.fd, c.out.data() + c.outSent, c.out.size() - c.outSent, MSG_NOSIGNAL);
            if (n > 0) {
                c.outSent += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // The socket's buffer is full: onEvent calls back here when there is room, and
                // outSent says where to go on.
                arm(id, c, EPOLLOUT);
                return;
            }
            if (n < 0 && errno == EINTR) continue;
            close(id);
            return;
        }
        if (!c.keepAlive) {
            close(id);
            return;
        }
        c.out.clear();
        c.outSent = 0;
        c.phase = Phase::Reading;
        c.idleSince = Clock::now();
        arm(id, c, EPOLLIN);
        // epoll knows nothing of bytes already moved into `in`, so without this call such a
        // request would wait until the client sent more.
        if (!c.in.empty()) process(id, c);  // a request sent before this answer
    }

    void deliverFinished() {
        std::deque<Finished> ready;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Swapped out so the lock is free during the writes: write() can reach process(),
            // which takes this same non-recursive mutex.
            ready.swap(finished);
        }
        for (Finished& f : ready) {
            auto it = connections.find(f.id);
            if (it == connections.end()) continue;
            Connection& c = it->second;
            c.keepAlive = f.keepAlive;
            // Empty when the handler thread sent everything; write() then goes straight to closing
            // or reading on.
            c.out = std::move(f.unsent);
            c.outSent = 0;
            c.phase = Phase::Writing;
            c.writeStart = Clock::now();
            write(f.id, c);
        }
    }

    // Ends what has waited too long: a request still arriving past its deadline (answered
    // 408), a kept-alive connection idle too long, an answer the client doesn't take.
    void sweep() {
        auto now = Clock::now();
        lastSweep = now;
        if (acceptPaused && now >= acceptPausedUntil) {
            acceptPaused = false;
            watch(listenFd, kListenKey, EPOLLIN, EPOLL_CTL_MOD);
        }
        // Above the crowded mark another idle limit applies, so the time allowed depends on the
        // load at this sweep.
        auto idle = connections.size() > options.crowdedConnections ? options.crowdedIdleTimeout
                                                                    : options.idleTimeout;
        // Ids are collected first, because closing erases from the map being walked.
        std::vector<uint64_t> late, idleOnes;
        for (auto& [id, c] : connections) {
            if (c.awaitingProxy) {
                if (now - c.requestStart > options.requestTimeout) {
                    counters.count(Refused::BadProxyHeader);
                    // Closed without an answer, like an idle connection, since the client behind
                    // the proxy is not known yet.
                    idleOnes.push_back(id);
                }
            } else if (c.phase == Phase::Reading) {
                if (c.reader.started() && now - c.requestStart > options.requestTimeout)
                    late.push_back(id);
                else if (!c.reader.started() && now - c.idleSince > idle)
                    idleOnes.push_back(id);
            } else if (c.phase == Phase::Writing && now - c.writeStart > options.writeTimeout) {
                idleOnes.push_back(id);
            }
        }
        for (uint64_t id : idleOnes)
            close(id);
        for (uint64_t id : late) {
            counters.count(Refused::Timeout);
            // Each id is in one list at most, and ending one connection leaves the others in
            // place, so the lookup finds it.
            Connection& c = connections.at(id);
            c.record = RequestRecord{"-", "-", c.address, 408, {}};
            answer(id, c, refusal(408, "the request did not arrive in time"), false);
        }
    }

    // ---- the handler threads ------------------------------------------------------------------

    void serve() {
        for (;;) {
            Task task;
            {
                std::unique_lock<std::mutex> lock(mutex);
                // The condition is checked before sleeping as well, so a task queued while no
                // thread was waiting is not missed.
                work.wait(lock, [&] { return workersStopping || !tasks.empty(); });
                // Tested before the queue, so a stopping server takes no further task even if one
                // is there.
                if (workersStopping) return;
                task = std::move(tasks.front());
                tasks.pop_front();
            }
            HttpAnswer a;
            // An exception leaving a thread's function would end the whole process; here it costs
            // one request a 500.
            try {
                a = handler(task.request, task.address);
            } catch (...) {
                counters.handlerFailures.fetch_add(1, std::memory_order_relaxed);
                a = refusal(500, "the server could not do this");
            }
            // Logged before it is sent, so that whatever the client asks next (the metrics,
            // say) already counts this answer.
            auto took =
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - task.start);
            // Runs on any handler thread, and for refusals on the loop thread, so the logger must
            // bear calls at the same time.
            if (log)
                log(RequestRecord{task.request.method, task.request.path, task.address, a.status,
                                  took});
            // Sent from here, which saves the client a hand-over to the loop and back; the
            // loop has the connection out of its set meanwhile, so nothing else touches it.
            bool keepAlive = task.request.keepAlive && !task.last && !crowded() && !stopping;
            std::string text = render(a, keepAlive);
            size_t sent = 0;
            while (sent < text.size()) {
                // Does not wait for room, so a slow client can't hold up a handler thread.
                ssize_t n = ::send(task.fd, text.data() + sent, text.size() - sent,
                                   MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n > 0)
                    sent += static_cast<size_t>(n);
                else if (!(n < 0 && errno == EINTR))
                    break;  // the loop sends the rest, or finds the peer gone
            }
            {
                std::lock_guard<std::mutex> lock(mutex);
                // Queued even when all was sent, as the loop still has to close the connection or
                // watch it again. substr at the very end gives an empty string.
                finished.push_back({task.id, text.substr(sent), keepAlive});
            }
            // Comes after the entry is queued, or the loop could wake, find nothing and go back to
            // waiting.
            wake();
        }
    }
};

EventHttpServer::EventHttpServer(EventServerOptions options, Handler handler, Refusal refusal,
                                 Logger log)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(handler), std::move(refusal),
                                   std::move(log))) {}

EventHttpServer::~EventHttpServer() {
    stop();
}

const HttpCounters& EventHttpServer::counters() const {
    return impl_->counters;
}

bool EventHttpServer::start(std::string& error) {
    // Returns before any thread exists when the address can't be used, which leaves stop() with
    // nothing to do.
    if (!impl_->bind(error, port_)) return false;
    int threads = impl_->options.threads > 0 ? impl_->options.threads : 1;
    for (int i = 0; i < threads; ++i)
        impl_->workers.emplace_back([this] { impl_->serve(); });
    impl_->loopThread = std::thread([this] { impl_->loop(); });
    return true;
}

void EventHttpServer::stop() {
    Impl& s = *impl_;
    // Makes the call harmless before a start and when repeated, as the destructor does after an
    // explicit stop().
    if (!s.loopThread.joinable()) return;
    // Set before the wake-up, so that the loop sees it when it tests its condition again.
    s.stopping = true;
    s.wake();
    // From here on this thread is the only one using the connection table, which is what permits
    // the calls to deliverFinished and close below.
    s.loopThread.join();
    {
        // Handlers under way finish (their writes are kept); queued requests are dropped.
        std::lock_guard<std::mutex> lock(s.mutex);
        // Changed under the lock, so a handler thread can't test the condition, miss the change
        // and then sleep through the notification.
        s.workersStopping = true;
        s.tasks.clear();
    }
    s.work.notify_all();
    for (auto& t : s.workers)
        t.join();
    s.workers.clear();
    s.deliverFinished();  // one try at handing over the last answers
    // Copied out first, because close() erases from the map.
    std::vector<uint64_t> ids;
    for (auto& [id, c] : s.connections)
        ids.push_back(id);
    for (uint64_t id : ids)
        s.close(id);
    ::close(s.listenFd);
    // Keeps the destructor from closing a number the system may have given to another file by
    // then.
    s.listenFd = -1;
}

}  // namespace services::backend
