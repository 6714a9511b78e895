#pragma once
// Reads and decodes image files on a thread of its own, ahead of the loads that will ask for
// them: the first menu's textures decode while the window and its GL context come up.
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

class TexturePrefetch {
  public:
    explicit TexturePrefetch(std::vector<std::string> fullPaths);
    ~TexturePrefetch();  // stops after the file in hand
    TexturePrefetch(const TexturePrefetch&) = delete;
    TexturePrefetch& operator=(const TexturePrefetch&) = delete;

    struct Result {
        std::unique_ptr<Texture> texture;  // null when the file could not be read or decoded
        std::string error;
    };
    // What was fetched ahead for `fullPath` (waiting while it is being decoded), once; none
    // when it was not asked for or not begun yet, and the caller loads it itself.
    std::optional<Result> take(const std::string& fullPath);
    // Waits until the spare thread has been through its list.
    void finish();
    // Fetches these too, after the first list (the scenes a player is likely to open next,
    // while the first one is idle on screen). Files already asked for are left out.
    void add(const std::vector<std::string>& fullPaths);

  private:
    enum class State { Waiting, Working, Done };
    struct Entry {
        State state = State::Waiting;
        Result result;
    };
    void run();
    void runList();

    std::vector<std::string> order_;
    std::map<std::string, Entry> entries_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool stop_ = false;
    bool finished_ = false;
    std::thread worker_;
};

// The image files ("....png", relative to the assets folder) that a scene or prefab file names.
std::vector<std::string> imagesNamedIn(const std::string& text);

}  // namespace engine
