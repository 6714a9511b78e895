#pragma once
// A worker thread for network requests whose answers belong to the main thread. A job runs
// on the worker and returns the completion that poll() later runs on the main thread, so
// callers never see an answer from another thread. Jobs run one at a time, in order.
//
// Every job is answered exactly once: by the completion it returns, or, when it throws
// anything at all, by its failure handler with a description.
//
// A job's blocking I/O runs inside guarded(), which breaks it off (through the interrupt
// the job gives) when its deadline passes or the worker stops. The interrupt is repeated
// until the call returns, so an I/O that only starts after the first interrupt - a
// connection still being opened - is broken off too.
//
// In lockstep mode poll() first waits for every job submitted before it was called, but
// never longer than `lockstepWait`: an answer then arrives in the frame after its request
// whatever the network's speed (scripted runs replay identically), while a network that
// hangs costs the frame loop one bounded wait, not an unbounded one.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class RequestWorker {
  public:
    using Completion = std::function<void()>;
    using Job = std::function<Completion()>;
    using Failed = std::function<void(const std::string& why)>;
    using Clock = std::chrono::steady_clock;
    // What a lockstep poll waits beyond a request's deadline: the time an interrupted call
    // takes to return.
    static constexpr std::chrono::milliseconds kInterruptGrace{250};

    explicit RequestWorker(bool lockstep = false,
                           std::chrono::milliseconds lockstepWait = std::chrono::seconds(15));
    // Stops the threads: a job under way is interrupted, queued jobs are dropped, and no
    // completion runs any more.
    ~RequestWorker();
    RequestWorker(const RequestWorker&) = delete;
    RequestWorker& operator=(const RequestWorker&) = delete;

    // `failed` runs on the main thread instead of a completion when the job throws.
    void submit(Job job, Failed failed);
    // Worker thread, inside a job: runs `call`, interrupting it (repeatedly, until it
    // returns) once `deadline` passes or the worker stops. False when it was interrupted,
    // or when the worker was already stopping and `call` never ran.
    bool guarded(Clock::time_point deadline, const std::function<void()>& interrupt,
                 const std::function<void()>& call);
    // Waits, up to `limit`, until every job submitted so far has run (a client going away
    // lets its last requests - a final save - reach the server). Completions don't run.
    void finish(std::chrono::milliseconds limit);
    // Main thread: runs the completions of finished jobs, in the order the jobs ran.
    void poll();
    // Jobs submitted and not yet delivered by poll().
    uint64_t outstanding() const;

  private:
    struct Queued {
        Job job;
        Failed failed;
    };
    void run();
    void watch();

    const bool lockstep_;
    const std::chrono::milliseconds lockstepWait_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::condition_variable watchWake_;
    std::deque<Queued> jobs_;
    std::deque<Completion> done_;
    uint64_t submitted_ = 0;
    uint64_t completed_ = 0;  // jobs whose completion is queued (or was delivered)
    uint64_t delivered_ = 0;
    bool stopping_ = false;
    // The guarded call under way, if any.
    bool armed_ = false;
    bool interrupted_ = false;
    Clock::time_point deadline_;
    Clock::time_point watchdogWakes_;  // when the watchdog looks next, at the latest
    const std::function<void()>* interrupt_ = nullptr;
    std::thread thread_;
    std::thread watchdog_;
};

}  // namespace engine
