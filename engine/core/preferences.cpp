/*
 * Keeps named integers and strings in a map and mirrors the whole map to one JSON file.
 * Construction loads the file, or its .bak copy when the file is missing or unreadable; after
 * that, reads come from memory alone. A change updates the map first, then writes everything out,
 * either at once through writeFileAtomically() or through a BackgroundWriter. Both kinds of write
 * share one path, so save() settles the background writer before it touches the file. Background
 * errors surface only when this object asks for them.
 */
#include "engine/core/preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/background_writer.h"
#include "engine/core/json.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// "a/b.json" gives "a", "b.json" gives "." and "/b.json" gives "/", so the result can be opened as
// a folder.
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

bool writeFileAtomically(const std::string& path, const std::string& contents,
                         const std::string& backupPath, std::string& error) {
    // The temporary file sits beside the target because rename() can't move a file across file
    // systems.
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "can't create " + tmp + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    // write() may take only part of the buffer or be interrupted by a signal, so carry on from
    // what was taken.
    while (done < contents.size()) {
        ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = "can't write " + tmp + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename, or a power cut could leave the real name on an
    // empty or partial file.
    if (::fdatasync(fd) != 0 || ::close(fd) != 0) {
        error = "can't flush " + tmp + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (!backupPath.empty() && fileExists(path)) {
        // A hard link keeps the current file as the backup without copying it.
        std::string bakTmp = backupPath + ".tmp";
        ::unlink(bakTmp.c_str());
        // link() won't replace an existing name, so the link is made under a temporary one and
        // renamed over the old backup. A failure here is ignored: the save goes on without a fresh
        // backup.
        if (::link(path.c_str(), bakTmp.c_str()) == 0) ::rename(bakTmp.c_str(), backupPath.c_str());
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "can't replace " + path + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename is a change to the folder, which needs its own sync to survive a power cut.
    // Failing at that doesn't fail the write.
    int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

Preferences::Preferences(std::string filePath, Log* log) : path_(std::move(filePath)), log_(log) {
    if (!path_.empty()) load();
}

// flush() may log, so the Log passed in has to outlive this object.
Preferences::~Preferences() {
    flush();
}

std::optional<std::map<std::string, Preferences::Entry>> Preferences::parse(
    const std::string& text, std::string& error, std::vector<std::string>* refused) {
    JsonResult r = parseJson(text);
    if (!r.ok()) {
        error = text.empty() ? "the file is empty" : r.describe();
        return std::nullopt;
    }
    if (!r.value.isObject()) {
        error = "the file holds no JSON object";
        return std::nullopt;
    }
    // An entry of 3000000000 is over the int maximum of 2147483647, so it goes to refused and out
    // never gets the key; a fraction or a nested object goes the same way.
    std::map<std::string, Entry> out;
    for (const auto& [k, v] : r.value.asObject()) {
        // One value that doesn't fit is refused by itself (never cut to 32 bits); the
        // other preferences are kept.
        if (v.isInt() && v.asInt() >= std::numeric_limits<int>::min() &&
            v.asInt() <= std::numeric_limits<int>::max())
            out[k] = static_cast<int>(v.asInt());
        else if (v.isString())
            out[k] = v.asString();
        else if (refused)
            refused->push_back(
                "'" + k + "' (" +
                (v.isInt() ? "an integer beyond 32 bits" : "neither an integer nor a string") +
                ")");
    }
    return out;
}

void Preferences::load() {
    std::vector<std::string> refused;
    auto reportRefused = [&](const std::string& file) {
        if (log_ && !refused.empty()) {
            std::string list;
            for (const auto& r : refused)
                list += (list.empty() ? "" : ", ") + r;
            log_->warning("Preferences file '" + file + "': refused " + list);
        }
    };
    if (!fileExists(path_)) {
        // A crash between the backup and the replace leaves only the backup.
        std::string bak = path_ + ".bak";
        // Neither file being there is an ordinary first start, so nothing is logged.
        if (!fileExists(bak)) return;
        std::string err;
        std::optional<std::map<std::string, Entry>> vals;
        if (auto text = readFile(bak))
            vals = parse(*text, err, &refused);
        else
            err = "it can't be read";
        if (vals) {
            values_ = std::move(*vals);
            reportRefused(bak);
        } else if (log_) {
            log_->error("Preferences file '" + path_ + "' is missing and its last good copy '" +
                        bak + "' is unreadable (" + err + "): starting with none");
        }
        return;
    }
    std::string error;
    auto text = readFile(path_);
    std::optional<std::map<std::string, Entry>> vals;
    if (!text)
        error = "it can't be read";
    else
        vals = parse(*text, error, &refused);
    if (vals) {
        values_ = std::move(*vals);
        reportRefused(path_);
        return;
    }
    // Unreadable: keep it for inspection, start from the last good copy.
    std::string aside = path_ + ".corrupt";
    ::rename(path_.c_str(), aside.c_str());
    // Once the bad file is moved away, path_ no longer exists, so the next save can't link it over
    // the good .bak.
    std::string bakError;
    std::optional<std::map<std::string, Entry>> bak;
    if (auto bakText = readFile(path_ + ".bak")) bak = parse(*bakText, bakError, nullptr);
    if (log_) {
        log_->error("Preferences file '" + path_ + "' is unreadable (" + error + "); moved to '" +
                    aside + "', " +
                    (bak ? "using the last good copy '" + path_ + ".bak'" : "starting with none"));
    }
    if (bak) values_ = std::move(*bak);
}

int Preferences::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // A key holding a string counts as absent here; nothing is converted.
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    return fallback;
}

std::string Preferences::getString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
    return fallback;
}

bool Preferences::setInt(const std::string& key, int value) {
    values_[key] = value;
    return save();
}

bool Preferences::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
    return save();
}

void Preferences::deleteKey(const std::string& key) {
    // Only a key that existed is worth a disk write.
    if (values_.erase(key)) save();
}

void Preferences::deleteAll() {
    values_.clear();
    save();
}

Value Preferences::toValue() const {
    Value v = Value::object();
    for (const auto& [k, e] : values_) {
        if (const int* i = std::get_if<int>(&e))
            v.set(k, *i);
        else
            v.set(k, std::get<std::string>(e));
    }
    return v;
}

void Preferences::setStringInBackground(const std::string& key, const std::string& value) {
    values_[key] = value;
    if (path_.empty()) return;
    if (!writer_) writer_ = std::make_unique<BackgroundWriter>(path_, path_ + ".bak");
    // The JSON text is built on the calling thread, so the writer has no need to read values_
    // while it changes.
    writer_->write(toJson(toValue()));
}

void Preferences::reportFailure(const std::string& error) {
    if (log_) log_->error("Preferences not saved: " + error);
    lastSaveError_ = error;
}

void Preferences::reportBackgroundWrites() {
    if (!writer_) return;
    for (const std::string& error : writer_->takeErrors())
        reportFailure(error);
}

void Preferences::flush() {
    if (!writer_) return;
    // Wait first, since the error of a write still running can't be collected yet.
    writer_->flush();
    reportBackgroundWrites();
}

bool Preferences::save() {
    if (writer_) {
        // This write holds every value, so a copy still waiting in the background is old
        // news; one under way finishes first, so it can't land over this one.
        writer_->discardAndWait();
        reportBackgroundWrites();
    }
    // Cleared after the background errors are reported, so lastSaveError() speaks for this write
    // alone; older failures remain only in the log.
    lastSaveError_.clear();
    if (path_.empty()) return true;
    std::string error;
    if (writeFileAtomically(path_, toJson(toValue()), path_ + ".bak", error)) return true;
    reportFailure(error);
    return false;
}

}  // namespace engine
