#pragma once
// Resources loaded by path under the assets folder ("textures/wood.png", "data/GameData.json").
// Each resource is loaded once and kept for the whole run, so every holder of a path shares
// the same object. Loaders are registered per type by the layer that owns the type.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>

namespace engine {

class Log;

template <class T>
class AssetRef {
  public:
    AssetRef() = default;
    AssetRef(T* ptr, std::string path) : ptr_(ptr), path_(std::move(path)) {}
    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    const std::string& path() const { return path_; }
    bool operator==(const AssetRef& o) const { return ptr_ == o.ptr_; }

  private:
    T* ptr_ = nullptr;
    std::string path_;
};

class AssetStore {
  public:
    // A loader makes the object from the file at `fullPath`; on failure it returns null and
    // says why in `error`, or returns a visible placeholder after logging.
    template <class T>
    using Loader =
        std::function<std::unique_ptr<T>(const std::string& fullPath, std::string& error)>;

    explicit AssetStore(std::string root, Log* log = nullptr);

    const std::string& root() const { return root_; }
    std::string fullPath(const std::string& path) const;
    bool exists(const std::string& path) const;
    std::optional<std::string> readText(const std::string& path) const;

    template <class T>
    void setLoader(Loader<T> loader) {
        std::lock_guard lock(mutex_);
        loaders_[typeid(T)] = [loader = std::move(loader)](const std::string& full,
                                                           std::string& err) {
            std::unique_ptr<T> obj = loader(full, err);
            return std::shared_ptr<void>(std::move(obj));
        };
    }

    // The shared object for `path`, loading it the first time. Null (with `error` set) when
    // there is no loader for T or the loader failed.
    template <class T>
    AssetRef<T> load(const std::string& path, std::string* error = nullptr) {
        std::string err;
        auto p = loadErased(typeid(T), path, err);
        if (error) *error = err;
        return AssetRef<T>(static_cast<T*>(p.get()), path);
    }

    // Puts an object in the store under `path` (for assets made in code, tests).
    template <class T>
    AssetRef<T> put(const std::string& path, std::unique_ptr<T> obj) {
        std::lock_guard lock(mutex_);
        auto& slot = cache_[{typeid(T), path}];
        slot = std::shared_ptr<void>(std::move(obj));
        return AssetRef<T>(static_cast<T*>(slot.get()), path);
    }

  private:
    std::shared_ptr<void> loadErased(std::type_index type, const std::string& path,
                                     std::string& error);

    std::string root_;
    Log* log_;
    std::recursive_mutex mutex_;  // background scene loads resolve assets too
    std::map<std::type_index,
             std::function<std::shared_ptr<void>(const std::string&, std::string&)>>
        loaders_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
};

// Reads a whole file. Empty optional when it can't be read.
std::optional<std::string> readFile(const std::string& path);

}  // namespace engine
