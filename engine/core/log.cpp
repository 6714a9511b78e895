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
    file_ = std::fopen(path.c_str(), "a");
    return file_ != nullptr;
}

void Log::write(LogLevel level, std::string_view whole) {
    // Text from outside (a server's answer, say) can't make one line swallow the log.
    std::string cut;
    std::string_view text = whole;
    if (whole.size() > kMaxLineBytes) {
        size_t keep = kMaxLineBytes;
        while (keep > 0 && (static_cast<unsigned char>(whole[keep]) & 0xc0) == 0x80)
            --keep;  // not inside a UTF-8 sequence
        cut = std::string(whole.substr(0, keep)) + "... (" + std::to_string(whole.size() - keep) +
              " more bytes)";
        text = cut;
    }
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
    if (echo_) {
        std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(text.size()),
                     text.data());
    }
    if (file_) {
        char stamp[32];
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
        std::fprintf(file_, "%s [%s] %.*s\n", stamp, levelName(level),
                     static_cast<int>(text.size()), text.data());
        std::fflush(file_);
    }
}

size_t Log::size() const {
    std::lock_guard lock(mutex_);
    return lines_.size();
}

std::vector<LogLine> Log::linesSince(size_t index) const {
    std::lock_guard lock(mutex_);
    if (index >= lines_.size()) return {};
    return {lines_.begin() + static_cast<std::ptrdiff_t>(index), lines_.end()};
}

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
