#pragma once
// Group commit for a store's writes: callers' writes wait in one queue and are committed
// together, each caller answered only once the group that held its write is done. No thread
// of its own: a caller that finds a committer's place free commits everything waiting, its
// own write included, while the others wait. Up to `committers` groups are committed at once
// (one for a database with a single writer, more where each has a connection of its own).
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

namespace services::backend {

// `Write` has a `bool done`, false until its group has been committed.
template <typename Write>
class WriteGroups {
  public:
    WriteGroups(size_t committers, size_t maxGroup)
        : committers_(std::max<size_t>(committers, 1)), maxGroup_(std::max<size_t>(maxGroup, 1)) {}

    // Queues `mine` and returns once `commit` has run over a group holding it (on this
    // thread or another caller's). `commit` must not throw: it answers each write itself.
    // Each caller sleeps on a wake-up of its own, so a group's end wakes just its writers
    // (and the next to commit), not everyone waiting.
    template <typename Commit>
    void join(Write& mine, Commit&& commit) {
        std::condition_variable wake;
        std::unique_lock<std::mutex> lock(mutex_);
        pending_.push_back({&mine, &wake});
        while (!mine.done) {
            if (committing_ >= committers_ || pending_.empty()) {
                wake.wait(lock);
                continue;
            }
            ++committing_;
            std::vector<Entry> group;
            while (!pending_.empty() && group.size() < maxGroup_) {
                group.push_back(pending_.front());
                pending_.pop_front();
            }
            // More waiting than one group takes, and another place free: the next takes it.
            if (!pending_.empty() && committing_ < committers_) pending_.front().wake->notify_one();
            std::vector<Write*> writes;
            writes.reserve(group.size());
            for (const Entry& e : group)
                writes.push_back(e.write);
            lock.unlock();
            commit(writes);
            lock.lock();
            for (const Entry& e : group) {
                e.write->done = true;
                e.wake->notify_one();
            }
            --committing_;
            // A place to commit is free: the oldest write waiting takes it.
            if (!pending_.empty()) pending_.front().wake->notify_one();
        }
    }

    // Writes queued and not yet taken into a group; groups being committed.
    size_t waiting() {
        std::lock_guard<std::mutex> lock(mutex_);
        return pending_.size();
    }
    size_t committing() {
        std::lock_guard<std::mutex> lock(mutex_);
        return committing_;
    }

  private:
    const size_t committers_;
    const size_t maxGroup_;
    std::mutex mutex_;
    struct Entry {
        Write* write;
        std::condition_variable* wake;
    };
    std::deque<Entry> pending_;
    size_t committing_ = 0;
};

}  // namespace services::backend
