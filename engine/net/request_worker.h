#pragma once
// A worker thread for network requests whose answers belong to the main thread. A job runs
// on the worker and returns the completion that poll() later runs on the main thread, so
// callers never see an answer from another thread. Jobs run one at a time, in order.
//
// In lockstep mode poll() first waits for every job submitted before it was called: an
// answer then always arrives in the frame after its request, which makes scripted runs
// replay identically whatever the network's speed.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class RequestWorker {
  public:
    using Completion = std::function<void()>;
    using Job = std::function<Completion()>;

    explicit RequestWorker(bool lockstep = false);
    // Stops the thread: a job under way is interrupted (see setInterrupt), queued jobs are
    // dropped, and no completion runs any more.
    ~RequestWorker();
    RequestWorker(const RequestWorker&) = delete;
    RequestWorker& operator=(const RequestWorker&) = delete;

    // Called from the destructor (on the main thread) to break off a job's blocking I/O.
    void setInterrupt(std::function<void()> interrupt);

    void submit(Job job);
    // Waits, up to `limit`, until every job submitted so far has run (a client going away
    // lets its last requests - a final save - reach the server). Completions don't run.
    void finish(std::chrono::milliseconds limit);
    // Main thread: runs the completions of finished jobs, in the order the jobs ran.
    void poll();
    // Jobs submitted and not yet delivered by poll().
    uint64_t outstanding() const;

  private:
    void run();

    const bool lockstep_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::deque<Job> jobs_;
    std::deque<Completion> done_;
    uint64_t submitted_ = 0;
    uint64_t completed_ = 0;  // jobs whose completion is queued (or was delivered)
    uint64_t delivered_ = 0;
    bool stopping_ = false;
    std::function<void()> interrupt_;
    std::thread thread_;
};

}  // namespace engine
