#pragma once
// Builds a blueprint into objects, a budget of objects at a time (so background loads can
// spread the work over frames). Nothing is attached to the world until everything is built
// and every reference resolved: a bad file never leaves a half-built scene behind.
#include <memory>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_file.h"
#include "engine/core/type_registry.h"

namespace engine {

class World;

class SceneBuilder {
  public:
    // Builds into `scene`'s roots, or under `parent` when given.
    SceneBuilder(World& world, Blueprint blueprint, Scene& scene, GameObject* parent = nullptr);
    ~SceneBuilder();

    // Builds up to `budget` more objects. True when finished (built, or failed).
    bool build(size_t budget);
    bool finished() const { return finished_; }
    bool failed() const { return !error_.empty(); }
    const LoadError& error() const { return error_; }
    float progress() const;
    // Attaches what was built. The first top-level object, or null after a failure.
    GameObject* attach();

  private:
    bool buildOne(size_t index);
    bool resolve();
    GameObject* lookup(const std::string& path, GameObject* prefabRoot) const;

    World& world_;
    Blueprint bp_;
    Scene& scene_;
    GameObject* parent_;
    size_t next_ = 0;
    std::vector<GameObject*> made_;
    std::vector<std::unique_ptr<GameObject>> tops_;
    std::vector<RefFixup> fixups_;
    LoadError error_;
    bool finished_ = false;
};

}  // namespace engine
