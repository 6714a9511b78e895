#include "engine/net/request_worker.h"

#include <algorithm>
#include <exception>

namespace engine {

namespace {
// How often an interrupt is repeated while the call it breaks off has not returned yet.
constexpr auto kInterruptRepeat = std::chrono::milliseconds(5);
// How often an idle watchdog looks again: a new deadline further off than that needs no
// wake-up of its own, so a request costs the watchdog nothing in the usual case.
constexpr auto kIdleLook = std::chrono::milliseconds(500);
}  // namespace

RequestWorker::RequestWorker(bool lockstep, std::chrono::milliseconds lockstepWait)
    : lockstep_(lockstep), lockstepWait_(lockstepWait) {
    thread_ = std::thread([this] { run(); });
    watchdog_ = std::thread([this] { watch(); });
}

RequestWorker::~RequestWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    watchWake_.notify_all();
    finished_.notify_all();
    thread_.join();
    watchdog_.join();
}

void RequestWorker::submit(Job job, Failed failed) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back({std::move(job), std::move(failed)});
        ++submitted_;
    }
    wake_.notify_one();
}

bool RequestWorker::guarded(Clock::time_point deadline, const std::function<void()>& interrupt,
                            const std::function<void()>& call) {
    {
        // Checked under the same lock the destructor sets it under: a call that starts
        // just as the worker stops either sees the stop here or is seen by the watchdog.
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return false;
        armed_ = true;
        interrupted_ = false;
        deadline_ = deadline;
        interrupt_ = &interrupt;
        if (deadline < watchdogWakes_) watchWake_.notify_all();
    }
    call();
    std::lock_guard<std::mutex> lock(mutex_);
    armed_ = false;
    interrupt_ = nullptr;
    return !interrupted_;
}

void RequestWorker::watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (stopping_ && !armed_) return;
        auto now = Clock::now();
        if (!armed_ || (!stopping_ && now < deadline_)) {
            watchdogWakes_ = armed_ ? std::min(deadline_, now + kIdleLook) : now + kIdleLook;
            watchWake_.wait_until(lock, watchdogWakes_);
            continue;
        }
        // The interrupt runs under the lock, so the call it breaks off can't return and
        // take its connection away meanwhile.
        interrupted_ = true;
        (*interrupt_)();
        watchWake_.wait_for(lock, kInterruptRepeat);
    }
}

void RequestWorker::finish(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait_for(lock, limit, [&] { return completed_ >= submitted_ || stopping_; });
}

uint64_t RequestWorker::outstanding() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return submitted_ - delivered_;
}

void RequestWorker::poll() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (lockstep_) {
        uint64_t target = submitted_;
        finished_.wait_for(lock, lockstepWait_, [&] { return completed_ >= target || stopping_; });
    }
    // Most frames nothing came back: an empty queue of our own would still cost two blocks.
    if (done_.empty()) return;
    std::deque<Completion> ready;
    ready.swap(done_);
    delivered_ += ready.size();
    lock.unlock();
    // Completions may submit new jobs; those are answered at a later poll.
    for (auto& c : ready)
        if (c) c();
}

void RequestWorker::run() {
    for (;;) {
        Queued next;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            next = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Whatever the job does, exactly one answer is queued for it.
        Completion completion;
        std::string why;
        try {
            completion = next.job();
            if (!completion) why = "the request gave no answer";
        } catch (const std::exception& e) {
            why = e.what();
        } catch (...) {
            why = "the request failed in an unexpected way";
        }
        if (!completion) {
            Failed failed = std::move(next.failed);
            completion = [failed, why] {
                if (failed) failed(why);
            };
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return;
            done_.push_back(std::move(completion));
            ++completed_;
        }
        finished_.notify_all();
    }
}

}  // namespace engine
