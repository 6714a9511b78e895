/*
 * Resolves paths against the root folder, reads files and fills the cache behind load(). A load
 * tries the cache, then looks for the type's loader, then checks the path, and only then runs the
 * loader. A null result is not cached, so the next load tries again.
 */
#include "engine/core/assets.h"

#include <sys/stat.h>
#include <fstream>
#include <sstream>

namespace engine {

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

AssetStore::AssetStore(std::string root, Log* log) : root_(std::move(root)), log_(log) {
    // fullPath() joins by plain concatenation, so "assets" must become "assets/". An empty root
    // stays empty, since a lone slash would make relative paths absolute.
    if (!root_.empty() && root_.back() != '/') root_ += '/';
}

std::string AssetStore::fullPath(const std::string& path) const {
    if (!path.empty() && path.front() == '/') return path;
    return root_ + path;
}

bool AssetStore::exists(const std::string& path) const {
    struct stat st {};
    return ::stat(fullPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> AssetStore::readText(const std::string& path) const {
    return readFile(fullPath(path));
}

std::shared_ptr<void> AssetStore::loadErased(std::type_index type, const std::string& path,
                                             std::string& error) {
    // Held while the loader runs; being recursive, it lets a loader load further assets on the
    // same thread.
    std::lock_guard lock(mutex_);
    auto key = std::make_pair(type, path);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto lit = loaders_.find(type);
    if (lit == loaders_.end()) {
        error = "no loader for this kind of resource";
        return nullptr;
    }
    // A path leaving the assets folder is refused: scene files are data, not file access.
    if (path.find("..") != std::string::npos) {
        error = "resource paths may not contain '..'";
        return nullptr;
    }
    auto obj = lit->second(fullPath(path), error);
    if (obj) cache_[key] = obj;
    return obj;
}

}  // namespace engine
