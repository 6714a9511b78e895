#pragma once
// Named preferences: integers and strings under string keys. A write is visible at once and
// is on disk before the call returns, by atomic replace, so a crash mid-write never loses
// the previous value. The file before each replace is kept as "<file>.bak"; a file found
// unreadable at start is moved aside (never overwritten) and the last good copy is used.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/value.h"

namespace engine {

class BackgroundWriter;
class Log;

class Preferences {
  public:
    // An empty path keeps everything in memory only.
    explicit Preferences(std::string filePath = {}, Log* log = nullptr);
    // Finishes any write still under way in the background (and reports its error).
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    bool hasKey(const std::string& key) const { return values_.count(key) > 0; }
    int getInt(const std::string& key, int fallback = 0) const;
    std::string getString(const std::string& key, const std::string& fallback = {}) const;
    // Each write saves the file at once; false (with a log line, and the reason in
    // lastSaveError()) when the disk refused it. The value is set in memory either way.
    bool setInt(const std::string& key, int value);
    bool setString(const std::string& key, const std::string& value);
    // The same, but the file is written on a thread of its own: for a value saved often from
    // the frame (the player's record), whose fdatasync the frame should not wait for. A
    // later write, in either form, always wins over an earlier one; a failure is logged when
    // it is known (at the next frame's report, a flush, or a synchronous save).
    void setStringInBackground(const std::string& key, const std::string& value);
    // Logs the failures of background writes finished since the last report. Every frame.
    void reportBackgroundWrites();
    // Waits for the background write under way, if any, and reports it: before a scene
    // change, before the driver answers, and on quit.
    void flush();
    void deleteKey(const std::string& key);
    void deleteAll();

    // Writes the file now. False (with a log line) when it can't.
    bool save();
    const std::string& lastSaveError() const { return lastSaveError_; }
    const std::string& path() const { return path_; }
    // key -> integer or string, in key order.
    Value toValue() const;

  private:
    using Entry = std::variant<int, std::string>;
    void load();
    void reportFailure(const std::string& error);
    // Values that don't fit are left out and described in `refused`.
    static std::optional<std::map<std::string, Entry>> parse(const std::string& text,
                                                             std::string& error,
                                                             std::vector<std::string>* refused);

    std::string path_;
    Log* log_;
    std::map<std::string, Entry> values_;
    std::string lastSaveError_;
    std::unique_ptr<BackgroundWriter> writer_;  // made by the first background write
};

// Writes `contents` to `path` durably: a temporary file, flushed to disk, renamed over the
// old one, and the folder flushed. Keeps the previous file as `backupPath` when given.
bool writeFileAtomically(const std::string& path, const std::string& contents,
                         const std::string& backupPath, std::string& error);

}  // namespace engine
