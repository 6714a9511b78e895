#pragma once
// The world: every scene, object and service of one running game. The engine keeps no
// globals; everything hangs off a World, which the game and the tests create.
//
// One frame (step), in this order:
//   1. time advances (real seconds times the time scale)
//   2. subsystems' beginFrame (input)
//   3. fixed steps at 50 Hz of game time: components' fixedUpdate, then subsystems'
//      fixedStep (physics and its trigger callbacks)
//   4. start() of components switched on since the last frame, then every update()
//   5. delayed and repeating calls that are due
//   6. timed routines whose wait is over
//   7. tweens (and their completion actions)
//   8. lateUpdate() of components, then subsystems' lateUpdate (cameras, UI layout)
//   9. background scene loads advance
//  10. end of frame: destroyed objects go, then a requested scene change happens
#include <algorithm>
#include <array>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/project_settings.h"
#include "engine/core/random.h"
#include "engine/core/routine_runner.h"
#include "engine/core/scene.h"
#include "engine/core/scene_file.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"
#include "engine/core/tween.h"
#include "engine/core/type_registry.h"

namespace engine {

class World;

// A part of the engine that takes part in the frame (physics, navigation, input, UI...).
class Subsystem {
  public:
    virtual ~Subsystem() = default;
    virtual void beginFrame() {}
    virtual void fixedStep(float /*dt*/) {}
    virtual void lateUpdate() {}
    virtual void endFrame() {}
    virtual void onSceneActivated(Scene&) {}
    virtual void onSceneUnloading(Scene&) {}
};

// A scene loading in the background. Its files are read and parsed on a worker thread;
// its objects are built on the main thread, a share each frame. Progress reaches 0.9 when
// only activation is left; the scene replaces the active one at the end of a frame once
// activation is allowed, and then it is done. A load advances the same way in every run.
class AsyncSceneLoad {
  public:
    const std::string& sceneName() const { return name_; }
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    bool allowSceneActivation() const { return allow_; }
    void setAllowSceneActivation(bool allow) { allow_ = allow; }

  private:
    friend class World;
    std::string name_;
    std::future<BlueprintResult> reading_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<class SceneBuilder> builder_;
    float progress_ = 0;
    bool done_ = false;
    bool allow_ = true;
    std::string error_;
};

struct WorldConfig {
    std::string assetsRoot = "assets";
    std::string dataDir;  // preferences and the log file; empty keeps them in memory
    uint64_t seed = 1;
    bool echoLog = true;
};

class World {
  public:
    World(const Registry& registry, WorldConfig config = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const Registry& registry() const { return registry_; }
    // Identifies this run: expires with the world, so statics that belong to one run can
    // tell a new world from an old one at the same address.
    std::weak_ptr<void> runToken() const { return runToken_; }
    const WorldConfig& config() const { return config_; }
    Log& log() { return log_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Preferences& prefs() { return *prefs_; }
    Scheduler& scheduler() { return scheduler_; }
    RoutineRunner& routines() { return routines_; }
    TweenManager& tweens() { return tweens_; }
    AssetStore& assets() { return assets_; }
    const ProjectSettings& project() const { return project_; }
    ProjectSettings& project() { return project_; }

    // Subsystems, found by type.
    template <class S, class... Args>
    S& install(Args&&... args) {
        auto s = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *s;
        auto known = std::find_if(subsystemsByType_.begin(), subsystemsByType_.end(),
                                  [](const auto& e) { return *e.first == typeid(S); });
        if (known != subsystemsByType_.end())
            known->second = s.get();
        else
            subsystemsByType_.emplace_back(&typeid(S), s.get());
        subsystems_.push_back(std::move(s));
        return ref;
    }
    // A look along a short list: components ask for their subsystem every frame, and hashing
    // a type's name costs more than comparing a dozen types. The same type's record is
    // nearly always the same object, so addresses are compared first; comparing records
    // compares names, which only a type seen from two libraries needs.
    template <class S>
    S* get() const {
        const std::type_info& want = typeid(S);
        for (const auto& [type, s] : subsystemsByType_)
            if (type == &want) return static_cast<S*>(s);
        for (const auto& [type, s] : subsystemsByType_)
            if (*type == want) return static_cast<S*>(s);
        return nullptr;
    }

    // Objects. New objects go to the parent's scene, or the active scene.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // Copies an object and its hierarchy (components and their fields; references inside the
    // copied hierarchy point at the copies). The copy goes under `parent`.
    GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Builds a prefab file under `parent` (or at the active scene's roots). Null on error
    // (logged with the file, line and object path).
    GameObject* instantiatePrefab(const std::string& file, GameObject* parent = nullptr);
    // Destruction is deferred to the end of the frame.
    void destroy(GameObject* object);
    void destroy(Component* component);
    // Moves a root object into the persistent scene, which survives scene changes.
    void markPersistent(GameObject* object);
    bool isPersistent(const GameObject* object) const;

    // Lookups over the active and the persistent scene.
    GameObject* find(std::string_view name) const;  // active objects only, hierarchy order
    std::vector<GameObject*> findAllNamed(std::string_view name, bool includeInactive) const;
    GameObject* findByPath(std::string_view path) const;  // "Root/Child", active or not
    GameObject* findWithTag(std::string_view tag) const;  // active only
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findComponent(bool includeInactive = false) const {
        T* found = nullptr;
        forEachObject(
            [&](GameObject& o) {
                if (!found) found = o.getComponent<T>();
            },
            includeInactive);
        return found;
    }
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        forEachObject(
            [&](GameObject& o) {
                for (T* c : o.getComponents<T>())
                    out.push_back(c);
            },
            includeInactive);
        return out;
    }
    std::vector<Component*> findComponentsOfType(const TypeInfo& type, bool includeInactive) const;
    // Active scene first, then the persistent one; depth first in child order.
    void forEachObject(const std::function<void(GameObject&)>& f,
                       bool includeInactive = true) const;

    // Scenes. Names map to "scenes/<name>.json".
    Scene* activeScene() const { return active_.get(); }
    Scene& persistentScene() { return *persistent_; }
    std::string activeSceneName() const { return active_ ? active_->name() : std::string(); }
    // Replaces the active scene, loaded at once: now when called between frames, or at the
    // end of the current frame. A scene file that fails leaves the current scene in place
    // (logged with file, line and object path); false when that is known at once.
    bool loadScene(const std::string& name);
    // Why the last scene load failed (empty when it did not).
    const std::string& lastSceneError() const { return lastSceneError_; }
    std::shared_ptr<AsyncSceneLoad> loadSceneAsync(const std::string& name);
    // Builds a scene without making it active (tests, tools). Null on error, with `error` set.
    std::unique_ptr<Scene> buildScene(const std::string& name, LoadError& error);
    static std::string sceneFile(const std::string& name) { return "scenes/" + name + ".json"; }

    // One frame of `realSeconds`.
    void step(double realSeconds);
    bool inFrame() const { return inFrame_; }

    // The clock transforms stamp their changes with (see Transform::stamp), and a count of
    // changes of parent, so that caches of "which ancestor holds what" know when to look again.
    uint64_t nextTransformStamp() { return ++transformClock_; }
    uint64_t transformClock() const { return transformClock_; }
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    // Counts a change of parents made other than by GameObject::setParent.
    void hierarchyChanged() { ++hierarchyVersion_; }
    // The watched transforms (Transform::watch) that moved since the last take, each once.
    // One follower takes them: the physics world.
    std::vector<Transform*> takeMoved();

    // Called by components and objects.
    void componentAwoken(Component& c);
    void componentEnabled(Component& c);

  private:
    friend class GameObject;
    friend class Transform;
    void forgetMoved(Transform& t);
    void runStarts();
    void runUpdates(float dt, bool late);
    void runFixed(float dt);
    void flushDestroyed();
    void performSceneChange();
    void advanceAsyncLoads();
    void activateLoadedScenes();
    void activate(Scene& scene);
    void unload(std::unique_ptr<Scene> scene);
    void tearDown(GameObject& o, bool runHooks);
    // Drops destroyed components from the update lists.
    void pruneUpdaters();
    void swapInScene(std::unique_ptr<Scene> scene);

    const Registry& registry_;
    std::shared_ptr<char> runToken_ = std::make_shared<char>(0);
    WorldConfig config_;
    Log log_;
    Time time_;
    Random random_;
    std::unique_ptr<Preferences> prefs_;
    Scheduler scheduler_;
    RoutineRunner routines_;
    TweenManager tweens_;
    AssetStore assets_;
    ProjectSettings project_;

    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::vector<std::pair<const std::type_info*, Subsystem*>> subsystemsByType_;

    std::vector<Component*> updaters_, lateUpdaters_, fixedUpdaters_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> pendingDestroyObjects_;
    std::vector<Ref<Component>> pendingDestroyComponents_;
    std::string pendingScene_;
    std::string lastSceneError_;
    std::vector<std::shared_ptr<AsyncSceneLoad>> asyncLoads_;
    Nanos fixedAccumulator_ = 0;
    uint64_t transformClock_ = 0;
    uint64_t hierarchyVersion_ = 0;
    std::vector<Transform*> moved_;
    bool inFrame_ = false;
};

template <class T>
T* GameObject::addComponent() {
    return static_cast<T*>(addComponent(world().registry().require(typeid(T))));
}

}  // namespace engine
