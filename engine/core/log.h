#pragma once
// The diagnostic log: plain text lines to stderr, to a file in the data directory, and to an
// in-memory capture that the driver and the tests read. The game's log texts are behaviour.
// Neither grows without bound over a long session: the file is rotated at a size (one old
// file is kept beside it) and the capture keeps the latest lines. A write that fails (a full
// disk, a file-size limit) is dropped and the game goes on.
#include <cstdio>
#include <deque>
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
    // Past this many bytes the file becomes "<file>.1" (replacing an older one) and a new
    // file is started.
    void setFileLimit(size_t bytes) { fileLimit_ = bytes; }
    // How many of the latest lines the capture keeps, and how many bytes of text at most:
    // long lines (a whole saved record, say) would otherwise hold megabytes.
    void setTailLimit(size_t lines);
    void setTailBytes(size_t bytes);

    // The capture. Lines are numbered from the start of the run; only the latest ones are
    // kept, so linesSince() starts at the oldest kept line when asked for an older one.
    size_t size() const;  // lines written since the start
    std::vector<LogLine> linesSince(size_t index) const;
    bool contains(std::string_view text) const;  // a line equal to text
    size_t count(std::string_view text) const;

  private:
    void writeToFile(LogLevel level, std::string_view text);
    void rotate();
    void trimTail();

    mutable std::mutex mutex_;  // background loaders may log too
    std::deque<LogLine> lines_;
    size_t dropped_ = 0;  // lines no longer kept, before lines_.front()
    size_t tailLimit_ = 5000;
    size_t tailBytes_ = 256u << 10;
    size_t keptBytes_ = 0;  // text held in lines_
    FILE* file_ = nullptr;
    std::string path_;
    size_t fileBytes_ = 0;
    size_t fileLimit_ = 4u << 20;
    bool echo_ = true;
};

const char* levelName(LogLevel level);

}  // namespace engine
