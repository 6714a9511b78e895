#pragma once
// The diagnostic log: plain text lines to stderr, to a file in the data directory, and to an
// in-memory capture that the driver and the tests read. The game's log texts are behaviour.
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    // A line longer than kMaxLineBytes is cut there, and says how much was left out.
    void write(LogLevel level, std::string_view text);
    static constexpr size_t kMaxLineBytes = 64 * 1024;

    // Also append every line to this file (created if needed). Returns false if it can't.
    bool openFile(const std::string& path);
    void setEcho(bool toStderr) { echo_ = toStderr; }

    // The capture: every line since the start, in order.
    size_t size() const;
    std::vector<LogLine> linesSince(size_t index) const;
    bool contains(std::string_view text) const;  // a line equal to text
    size_t count(std::string_view text) const;

  private:
    mutable std::mutex mutex_;  // background loaders may log too
    std::vector<LogLine> lines_;
    FILE* file_ = nullptr;
    bool echo_ = true;
};

const char* levelName(LogLevel level);

}  // namespace engine
