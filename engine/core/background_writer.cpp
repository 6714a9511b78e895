/*
 * Hands file contents from callers to one worker thread through a single slot guarded by mutex_.
 * write() fills the slot and starts the thread if needed; run() empties it and writes with the
 * lock released. flush() and discardAndWait() sleep on idle_ until the states they care about
 * clear, and the destructor sets stop_ and joins.
 */
#include "engine/core/background_writer.h"

#include "engine/core/preferences.h"

namespace engine {

BackgroundWriter::BackgroundWriter(std::string path, std::string backupPath)
    : path_(std::move(path)), backupPath_(std::move(backupPath)) {}

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    // The thread writes what is still waiting before it ends.
    if (thread_.joinable()) thread_.join();
}

void BackgroundWriter::write(std::string contents) {
    {
        std::lock_guard lock(mutex_);
        waiting_ = std::move(contents);
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void BackgroundWriter::flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return !busy_ && !waiting_; });
}

void BackgroundWriter::discardAndWait() {
    std::unique_lock lock(mutex_);
    waiting_.reset();
    idle_.wait(lock, [&] { return !busy_; });
}

std::vector<std::string> BackgroundWriter::takeErrors() {
    if (!hasErrors_.load(std::memory_order_acquire)) return {};
    std::lock_guard lock(mutex_);
    hasErrors_ = false;
    return std::exchange(errors_, {});
}

void BackgroundWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || waiting_; });
        if (!waiting_) return;  // stopping with nothing left to write
        // Taken out before unlocking, so a write() during the disk work finds the slot empty and
        // fills it for the next pass. If B and then C arrive while A is being written, the disk
        // sees A, then C.
        std::string contents = std::move(*waiting_);
        waiting_.reset();
        busy_ = true;
        lock.unlock();
        std::string error;
        bool ok = writeFileAtomically(path_, contents, backupPath_, error);
        lock.lock();
        busy_ = false;
        ++done_;
        if (!ok) {
            errors_.push_back(std::move(error));
            hasErrors_.store(true, std::memory_order_release);
        }
        idle_.notify_all();
    }
}

}  // namespace engine
