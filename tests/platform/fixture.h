#pragma once
// A world with the engine's subsystems (null backends) over a temporary assets folder, and
// a scene written in the test as JSON; and the game's own assets for tests that run the app.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/world.h"
#include "engine/setup.h"
#include "tests/support/test_world.h"

namespace platform_tests {

struct EngineWorld {
    testing_support::TempDir dir;
    testing_support::TestWorld tw;

    // Preferences stay in memory unless a data folder is given.
    explicit EngineWorld(const std::function<void(engine::Registry&)>& extra = {},
                         const std::string& dataDir = "")
        : tw(dir.path(), dataDir, extra) {
        engine::installEngine(*tw.world);
    }
    engine::World& world() { return *tw.world; }
    // Loads a scene made of the given objects (the JSON of the "objects" array).
    bool scene(const std::string& objects) {
        dir.write("scenes/T.json", "{\"objects\": [" + objects + "]}");
        return world().loadScene("T");
    }
    engine::GameObject* at(const std::string& path) { return world().findByPath(path); }
    template <class T>
    T* get(const std::string& path) {
        engine::GameObject* o = at(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    void frames(int n) { tw.frames(n); }
};

// The game's assets folder: the test's CAFE_ASSETS, or the source tree's.
inline std::string gameAssets() {
    const char* env = std::getenv("CAFE_ASSETS");
    return env ? env : CAFE_SOURCE_DIR "/assets";
}

// Copies the game's assets into `dir`, for a test to write its own scenes over them.
inline void copyGameAssets(const testing_support::TempDir& dir) {
    namespace fs = std::filesystem;
    fs::copy(gameAssets(), dir.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// A canvas at the reference size with the given children (JSON objects).
inline std::string canvas(const std::string& name, const std::string& children, int order = 0) {
    return "{\"name\": \"" + name +
           "\", \"components\": [{\"type\": \"Canvas\", \"sortingOrder\": " +
           std::to_string(order) + "}, {\"type\": \"RectTransform\"}], \"children\": [" + children +
           "]}";
}

// A UI element: a rectangle of `size` whose centre is `pos` from the parent's centre.
inline std::string box(const std::string& name, float x, float y, float w, float h,
                       const std::string& components = "", const std::string& children = "") {
    return "{\"name\": \"" + name +
           "\", \"components\": [{\"type\": \"RectTransform\", \"anchoredPosition\": [" +
           std::to_string(x) + ", " + std::to_string(y) + "], \"sizeDelta\": [" +
           std::to_string(w) + ", " + std::to_string(h) + "]}" +
           (components.empty() ? "" : ", " + components) + "], \"children\": [" + children + "]}";
}

}  // namespace platform_tests
