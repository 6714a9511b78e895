#include "engine/net/request_worker.h"

#include <exception>

namespace engine {

RequestWorker::RequestWorker(bool lockstep) : lockstep_(lockstep) {
    thread_ = std::thread([this] { run(); });
}

RequestWorker::~RequestWorker() {
    std::function<void()> interrupt;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
        interrupt = interrupt_;
    }
    wake_.notify_all();
    if (interrupt) interrupt();
    thread_.join();
}

void RequestWorker::setInterrupt(std::function<void()> interrupt) {
    std::lock_guard<std::mutex> lock(mutex_);
    interrupt_ = std::move(interrupt);
}

void RequestWorker::submit(Job job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
        ++submitted_;
    }
    wake_.notify_one();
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
    std::deque<Completion> ready;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (lockstep_) {
            uint64_t target = submitted_;
            finished_.wait(lock, [&] { return completed_ >= target || stopping_; });
        }
        ready.swap(done_);
        delivered_ += ready.size();
    }
    // Completions may submit new jobs; those are answered at a later poll.
    for (auto& c : ready)
        if (c) c();
}

void RequestWorker::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        Completion completion;
        try {
            completion = job();
        } catch (const std::exception&) {
            // A job reports its failures through its completion; one that throws anyway
            // still counts as done, so lockstep polls never wait for it forever.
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
