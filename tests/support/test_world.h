#pragma once
// Small worlds for tests: a temporary assets folder to write fixture files into, a
// registry with probe components, and stepping helpers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/type_builder.h"
#include "engine/core/world.h"

namespace testing_support {

// A fresh folder that is removed with its contents when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // Writes `text` to a file below the folder (creating folders), returns its full path.
    std::string write(const std::string& relative, const std::string& text) const;

  private:
    std::string path_;
};

// Records every lifecycle call as "<object>.<hook>" into a shared journal.
class Probe : public engine::Component {
  public:
    static inline std::vector<std::string>* journal = nullptr;
    std::string label;
    int counter = 0;
    engine::Ref<engine::GameObject> target;

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update(float) override { note("update"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void Bump() {
        ++counter;
        note("Bump");
    }
    void Add(int n) { counter += n; }
    void Say(std::string s) { note("Say:" + s); }

    static void describe(engine::TypeBuilder<Probe>& t);

  private:
    void note(const std::string& what);
};

// A component with an update and nothing else, for frame benchmarks.
class Spinner : public engine::Component {
  public:
    float angle = 0;
    void update(float dt) override { angle += dt; }
};

// A registry with the engine's types and the probes.
std::unique_ptr<engine::Registry> makeRegistry();

// A world over `assetsRoot` with preferences only in memory unless a data dir is given.
struct TestWorld {
    explicit TestWorld(const std::string& assetsRoot = "", const std::string& dataDir = "",
                       const std::function<void(engine::Registry&)>& extraTypes = {});
    std::unique_ptr<engine::Registry> registry;
    std::unique_ptr<engine::World> world;
    engine::World* operator->() { return world.get(); }
    // Steps whole frames of 1/60 s.
    void frames(int n);
    void seconds(double s);
};

}  // namespace testing_support
