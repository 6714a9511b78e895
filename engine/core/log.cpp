/*
 * Takes diagnostic lines and sends them to up to three places: an in-memory tail, stderr and an
 * open file. write() does this under one mutex, so lines from several threads stay whole and in
 * the same order everywhere; the private helpers expect that mutex to be held. Trimmed lines still
 * count in dropped_, which keeps line numbers stable for a reader who polls with size() and
 * linesSince().
 */
#include "engine/core/log.h"

#include <ctime>

namespace engine {

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

Log::Log() = default;

Log::~Log() {
    if (file_) std::fclose(file_);
}

bool Log::openFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (file_) std::fclose(file_);
    path_ = path;
    file_ = std::fopen(path.c_str(), "a");
    // Append mode keeps earlier text, so the size already on disk has to count towards fileLimit_.
    fileBytes_ = 0;
    if (file_ && std::fseek(file_, 0, SEEK_END) == 0)
        if (long at = std::ftell(file_); at > 0) fileBytes_ = static_cast<size_t>(at);
    return file_ != nullptr;
}

void Log::setTailLimit(size_t lines) {
    std::lock_guard lock(mutex_);
    tailLimit_ = lines == 0 ? 1 : lines;
    trimTail();
}

void Log::setTailBytes(size_t bytes) {
    std::lock_guard lock(mutex_);
    tailBytes_ = bytes;
    trimTail();
}

// The newest line always stays, however long.
void Log::trimTail() {
    while (lines_.size() > 1 && (lines_.size() > tailLimit_ || keptBytes_ > tailBytes_)) {
        keptBytes_ -= lines_.front().text.size();
        lines_.pop_front();
        ++dropped_;
    }
}

void Log::write(LogLevel level, std::string_view whole) {
    // Text from outside (a server's answer, say) can't make one line swallow the log.
    std::string cut;
    std::string_view text = whole;
    if (whole.size() > kMaxLineBytes) {
        // If the byte at 65536 is the second byte of a character, keep steps back to 65535 and the
        // whole character is left out.
        size_t keep = kMaxLineBytes;
        while (keep > 0 && (static_cast<unsigned char>(whole[keep]) & 0xc0) == 0x80)
            --keep;  // not inside a UTF-8 sequence
        cut = std::string(whole.substr(0, keep)) + "... (" + std::to_string(whole.size() - keep) +
              " more bytes)";
        text = cut;
    }
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
    keptBytes_ += text.size();
    trimTail();
    if (echo_) {
        std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(text.size()),
                     text.data());
    }
    if (file_) writeToFile(level, text);
}

void Log::writeToFile(LogLevel level, std::string_view text) {
    // Checked before writing, so the last line may carry the file past the limit.
    if (fileBytes_ >= fileLimit_) rotate();
    if (!file_) return;
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    int n = std::fprintf(file_, "%s [%s] %.*s\n", stamp, levelName(level),
                         static_cast<int>(text.size()), text.data());
    // A failed write (a full disk) loses this line only; the next one tries again.
    if (n > 0) fileBytes_ += static_cast<size_t>(n);
    if (std::fflush(file_) != 0) std::clearerr(file_);
}

void Log::rotate() {
    std::fclose(file_);
    std::string old = path_ + ".1";
    std::rename(path_.c_str(), old.c_str());
    file_ = std::fopen(path_.c_str(), "w");
    fileBytes_ = 0;
}

size_t Log::size() const {
    std::lock_guard lock(mutex_);
    return dropped_ + lines_.size();
}

std::vector<LogLine> Log::linesSince(size_t index) const {
    std::lock_guard lock(mutex_);
    size_t from = index < dropped_ ? 0 : index - dropped_;
    if (from >= lines_.size()) return {};
    return {lines_.begin() + static_cast<std::ptrdiff_t>(from), lines_.end()};
}

// Takes no lock itself: count() locks the mutex, which is not recursive.
bool Log::contains(std::string_view text) const {
    return count(text) > 0;
}

size_t Log::count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const auto& l : lines_)
        if (l.text == text) ++n;
    return n;
}

}  // namespace engine
