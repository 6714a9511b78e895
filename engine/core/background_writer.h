#pragma once
// Durable writes of one file on a thread of its own, so a frame never waits for the disk.
// Only the newest contents matter: contents handed over while an older copy still waits
// replace it, and a copy being written is always followed by any newer one, so the file
// ends as the last contents given. The destructor writes what is still waiting first.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class BackgroundWriter {
  public:
    BackgroundWriter(std::string path, std::string backupPath);
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Hands over the file's next contents and returns at once.
    void write(std::string contents);
    // Returns once every copy handed over is on disk, or has failed.
    void flush();
    // Drops the copy still waiting (the caller is about to write newer contents itself) and
    // returns once no write is under way, so the caller has the file to itself.
    void discardAndWait();
    // The errors of writes finished since the last take, oldest first. Cheap when none.
    std::vector<std::string> takeErrors();
    // Writes done since the start (copies replaced before their turn are not counted).
    uint64_t writesDone() const { return done_.load(); }

  private:
    void run();

    std::string path_, backupPath_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::optional<std::string> waiting_;
    bool busy_ = false;
    bool stop_ = false;
    std::vector<std::string> errors_;
    std::atomic<bool> hasErrors_{false};
    std::atomic<uint64_t> done_{0};
    std::thread thread_;  // started by the first write
};

}  // namespace engine
