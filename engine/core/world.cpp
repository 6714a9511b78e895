/*
 * Owns the scenes and runs the life of their objects: creating, waking, updating and destroying
 * them, and swapping scenes. step() drives a frame in a fixed order: fixed steps, starts, updates,
 * late updates, async building, then destruction and scene changes. Hooks run while the object
 * lists are in use, so destroy() and a loadScene() made during a frame only queue work for the end
 * of step(). The update lists hold raw pointers, so teardown expires refs and calls
 * pruneUpdaters() before memory is freed.
 */
#include "engine/core/world.h"

#include <sys/stat.h>
#include <algorithm>

#include "engine/core/json.h"
#include "engine/core/scene_builder.h"

namespace engine {

// The log file is opened before the Preferences are built, so anything they log can reach it. The
// result of mkdir() is ignored because it also fails when the folder already exists; it creates
// just the last folder of the path.
static std::unique_ptr<Preferences> openPreferences(const WorldConfig& cfg, Log& log) {
    if (cfg.dataDir.empty()) return std::make_unique<Preferences>(std::string(), &log);
    ::mkdir(cfg.dataDir.c_str(), 0755);
    log.openFile(cfg.dataDir + "/cafe.log");
    return std::make_unique<Preferences>(cfg.dataDir + "/prefs.json", &log);
}

// Members read config_ because the parameter has been moved from by then. Members are initialised
// in declaration order, so config_ must be declared before random_ and assets_.
World::World(const Registry& registry, WorldConfig config)
    : registry_(registry),
      config_(std::move(config)),
      random_(config_.seed),
      scheduler_(time_, log_),
      routines_(time_, log_),
      tweens_(time_),
      assets_(config_.assetsRoot, &log_) {
    log_.setEcho(config_.echoLog);
    prefs_ = openPreferences(config_, log_);
    if (auto text = assets_.readText("settings/project.json")) {
        JsonOptions opt;
        opt.allowComments = true;
        JsonResult r = parseJson(*text, opt);
        std::string problem = r.ok() ? project_.load(r.value) : r.describe();
        if (!problem.empty()) log_.error("settings/project.json: " + problem);
    }
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", "");
    // This scene does not go through activate(), so its flags are set by hand. unload() reads
    // activated_ to decide whether destroy hooks run.
    persistent_->persistent_ = true;
    persistent_->activated_ = true;
}

World::~World() {
    // Hooks still run, in a known order: the active scene, then the persistent one.
    asyncLoads_.clear();
    if (active_) unload(std::move(active_));
    if (persistent_) unload(std::move(persistent_));
    subsystems_.clear();
}

// A root goes to the active scene, or to a new, already activated one if there is none. The object
// is linked to its owner before refreshActive(), so hooks that this sets off find it in the
// hierarchy. While a scene is being built isActivated() is false, and its roots wait for
// activate().
GameObject* World::createObject(std::string name, GameObject* parent) {
    Scene* scene = parent ? parent->scene() : active_.get();
    if (!scene) {
        active_ = std::make_unique<Scene>("Untitled", "");
        active_->activated_ = true;
        scene = active_.get();
    }
    auto o = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = o.get();
    raw->scene_ = scene;
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(o));
        raw->refreshActive(parent->activeInHierarchy());
    } else {
        scene->roots_.push_back(std::move(o));
        raw->refreshActive(scene->isActivated());
    }
    return raw;
}

// Builds only the bare object tree and records each original with its copy, parents first. A child
// marked for destruction is left out together with everything below it.
static void cloneInto(const GameObject& src, GameObject& dst, CloneMap& map,
                      std::vector<std::pair<const GameObject*, GameObject*>>& pairs, World& world) {
    map.objects[&src] = &dst;
    pairs.emplace_back(&src, &dst);
    for (const auto& child : src.children()) {
        if (child->isDestroyed()) continue;
        GameObject* c = world.createObject(child->name(), &dst);
        cloneInto(*child, *c, map, pairs, world);
    }
}

GameObject* World::instantiate(const GameObject& original, GameObject* parent) {
    // The copy is built switched off, so no hook runs before every field is copied.
    GameObject* holder = createObject("(instantiating)", parent);
    holder->setActive(false);
    GameObject* copy = createObject(original.name(), holder);
    CloneMap map;
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;
    cloneInto(original, *copy, map, pairs, *this);
    for (auto& [src, dst] : pairs) {
        dst->setTag(src->tag());
        dst->setLayer(src->layer());
        dst->activeSelf_ = src->activeSelf();
        dst->transform().setLocalPosition(src->transform().localPosition());
        dst->transform().setLocalRotation(src->transform().localRotation());
        dst->transform().setLocalScale(src->transform().localScale());
        for (const auto& c : src->components()) {
            if (c->isDestroyed() || !c->type().create) continue;
            Component* made = dst->attach(c->type().create(), c->type());
            made->enabled_ = c->enabled();
        }
    }
    // A second pass, because a field of the first object may refer to a component of the last one,
    // which must exist before it can be mapped.
    for (auto& [src, dst] : pairs) {
        size_t j = 0;
        for (const auto& c : src->components()) {
            // This must be the same test as in the attach loop, or j points at the wrong copy.
            // With components A, destroyed B and C, the copies are A at 0 and C at 1.
            if (c->isDestroyed() || !c->type().create) continue;
            Component* made = dst->components()[j++].get();
            for (const FieldInfo& f : c->type().fields)
                f.copy(*c, *made, map);
        }
    }
    copy->setParent(parent, false);
    if (!parent) {
        // setParent(nullptr) moved it to the holder's scene roots; keep the original's place.
        copy->transform().setLocalPosition(original.transform().localPosition());
    }
    destroy(holder);
    return copy;
}

// Returns null when there is no scene to build into, where createObject() would make one, and also
// when the file cannot be read or built.
GameObject* World::instantiatePrefab(const std::string& file, GameObject* parent) {
    Scene* scene = parent ? parent->scene() : active_.get();
    if (!scene) return nullptr;
    BlueprintResult r = readPrefabFile(assets_, file);
    if (!r.ok()) {
        log_.error("Prefab not built: " + r.error.describe());
        return nullptr;
    }
    SceneBuilder builder(*this, std::move(r.blueprint), *scene, parent);
    builder.build(SIZE_MAX);
    if (builder.failed()) {
        log_.error("Prefab not built: " + builder.error().describe());
        return nullptr;
    }
    return builder.attach();
}

// Marks the subtree now, so finds skip it, but the memory stays until flushDestroyed(). Null and
// repeated calls are ignored.
void World::destroy(GameObject* object) {
    if (!object || object->isDestroyed()) return;
    object->visit([](GameObject& g) {
        g.destroyPending_ = true;
        for (const auto& c : g.components())
            c->destroyPending_ = true;
    });
    pendingDestroyObjects_.push_back(object);
}

void World::destroy(Component* component) {
    if (!component || component->isDestroyed()) return;
    component->destroyPending_ = true;
    pendingDestroyComponents_.push_back(component);
}

// Moves ownership to the persistent root list, so unloading the old scene no longer reaches the
// object. scene_ changes on the descendants too, because createObject() takes the scene from the
// parent it is given.
void World::markPersistent(GameObject* object) {
    if (!object || object->scene() == persistent_.get()) return;
    if (object->parent()) {
        log_.warning("Only root objects can persist across scenes; '" + object->path() +
                     "' is not one");
        return;
    }
    Scene* from = object->scene();
    auto& roots = from->roots_;
    auto it =
        std::find_if(roots.begin(), roots.end(), [&](const auto& p) { return p.get() == object; });
    if (it == roots.end()) return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots.erase(it);
    object->visit([&](GameObject& g) { g.scene_ = persistent_.get(); });
    persistent_->roots_.push_back(std::move(owned));
    object->refreshActive(true);
}

bool World::isPersistent(const GameObject* object) const {
    return object && object->scene() == persistent_.get();
}

// Visits the active scene, then the persistent one. Roots are walked by index with the size read
// anew each turn, so f may add roots without breaking the loop.
void World::forEachObject(const std::function<void(GameObject&)>& f, bool includeInactive) const {
    for (Scene* s : {active_.get(), persistent_.get()}) {
        if (!s) continue;
        for (size_t i = 0; i < s->roots_.size(); ++i) {
            GameObject* r = s->roots_[i].get();
            if (r->isDestroyed()) continue;
            r->visit(
                [&](GameObject& o) {
                    if (!o.isDestroyed()) f(o);
                },
                includeInactive);
        }
    }
}

// The walk goes on after a match but keeps the first, so for equal names the active scene wins
// over the persistent one. Inactive objects are not found.
GameObject* World::find(std::string_view name) const {
    GameObject* found = nullptr;
    forEachObject(
        [&](GameObject& o) {
            if (!found && o.name() == name) found = &o;
        },
        false);
    return found;
}

std::vector<GameObject*> World::findAllNamed(std::string_view name, bool includeInactive) const {
    std::vector<GameObject*> out;
    forEachObject(
        [&](GameObject& o) {
            if (o.name() == name) out.push_back(&o);
        },
        includeInactive);
    return out;
}

GameObject* World::findByPath(std::string_view path) const {
    if (active_)
        if (GameObject* o = active_->findByPath(path)) return o;
    return persistent_ ? persistent_->findByPath(path) : nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    forEachObject(
        [&](GameObject& o) {
            if (!found && o.tag() == tag) found = &o;
        },
        false);
    return found;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEachObject(
        [&](GameObject& o) {
            if (o.tag() == tag) out.push_back(&o);
        },
        false);
    return out;
}

std::vector<Component*> World::findComponentsOfType(const TypeInfo& type,
                                                    bool includeInactive) const {
    std::vector<Component*> out;
    forEachObject(
        [&](GameObject& o) {
            for (const auto& c : o.components())
                if (!c->isDestroyed() && c->type().isA(type)) out.push_back(c.get());
        },
        includeInactive);
    return out;
}

// ---- lifecycle bookkeeping ---------------------------------------------------------------

void World::componentAwoken(Component& c) {
    if (c.listed_) return;
    c.listed_ = true;
    if (c.type().hasUpdate) updaters_.push_back(&c);
    if (c.type().hasLateUpdate) lateUpdaters_.push_back(&c);
    if (c.type().hasFixedUpdate) fixedUpdaters_.push_back(&c);
}

// A component switched off and on before its start can be queued twice; runStarts() skips the
// second entry by started_.
void World::componentEnabled(Component& c) {
    if (!c.started_) pendingStart_.push_back(&c);
}

void World::runStarts() {
    // Starts may switch on more objects; those start in the same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        // The pointer is taken out before the call because start() may grow the list. started_ is
        // set first, so enabling again inside start() does not queue it anew. A component that is
        // off by now is dropped and returns through componentEnabled().
        Component* c = pendingStart_[i].get();
        if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->start();
    }
    pendingStart_.clear();
}

// The list can only grow during the pass, since removal waits for the end of the frame. That keeps
// the indexes and raw pointers valid.
void World::runUpdates(float dt, bool late) {
    auto& list = late ? lateUpdaters_ : updaters_;
    size_t n = list.size();  // components awoken during the pass update next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c->started_ || !c->isActiveAndEnabled()) continue;
        if (late)
            c->lateUpdate(dt);
        else
            c->update(dt);
    }
}

void World::runFixed(float dt) {
    size_t n = fixedUpdaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = fixedUpdaters_[i];
        if (c->started_ && c->isActiveAndEnabled()) c->fixedUpdate(dt);
    }
}

// Clears queued_ along with the list, so a transform that moves again later can be queued for the
// next call.
std::vector<Transform*> World::takeMoved() {
    std::vector<Transform*> out;
    out.swap(moved_);
    for (Transform* t : out)
        t->queued_ = false;
    return out;
}

// Has to run before a queued transform is freed, or takeMoved() would hand out a dangling pointer.
void World::forgetMoved(Transform& t) {
    std::erase(moved_, &t);
    t.queued_ = false;
}

// ---- the frame ---------------------------------------------------------------------------

void World::step(double realSeconds) {
    inFrame_ = true;
    prefs_->reportBackgroundWrites();
    time_.beginFrame(realSeconds);
    for (auto& s : subsystems_)
        s->beginFrame();

    // The remainder carries over between frames. Starting from zero, a frame 2.5 steps long runs
    // two fixed steps and leaves half a step, so an equal next frame runs three.
    fixedAccumulator_ += time_.gameDeltaNanos();
    while (fixedAccumulator_ >= Time::kFixedStep) {
        fixedAccumulator_ -= Time::kFixedStep;
        runFixed(Time::fixedDeltaTime());
        for (auto& s : subsystems_)
            s->fixedStep(Time::fixedDeltaTime());
    }

    runStarts();
    runUpdates(time_.deltaTime(), false);
    scheduler_.step();
    routines_.step();
    tweens_.step();
    runUpdates(time_.deltaTime(), true);
    for (auto& s : subsystems_)
        s->lateUpdate();
    advanceAsyncLoads();

    // From here on objects may be freed, so this comes after the last pass over the update lists.
    // A ready async scene goes in before a pending loadScene(), which then replaces it.
    flushDestroyed();
    routines_.prune();
    activateLoadedScenes();
    performSceneChange();
    for (auto& s : subsystems_)
        s->endFrame();
    inFrame_ = false;
}

// Walks the tree twice, so the onDisable() calls come before the first onDestroy(). Nothing is
// freed here; the caller does that afterwards. runHooks is false for a scene that was never
// activated, as its components have not woken.
void World::tearDown(GameObject& root, bool runHooks) {
    root.visit([&](GameObject& o) {
        o.destroyPending_ = true;
        for (const auto& c : o.components()) {
            c->destroyPending_ = true;
            if (!runHooks) continue;
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->onDisable();
            }
        }
    });
    root.visit([&](GameObject& o) {
        for (const auto& c : o.components()) {
            if (runHooks && c->awoken_) c->onDestroy();
            c->expireRefs();
        }
        o.expireRefs();
    });
}

void World::pruneUpdaters() {
    // The mark alone is not enough: a component marked by a hook during this round is still alive
    // and waits for its own teardown.
    auto gone = [](Component* c) { return c->destroyPending_ && !c->isAlive(); };
    std::erase_if(updaters_, gone);
    std::erase_if(lateUpdaters_, gone);
    std::erase_if(fixedUpdaters_, gone);
}

void World::flushDestroyed() {
    // Destroy hooks may destroy more; repeat until nothing is pending.
    while (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty()) {
        // Taken out and cleared first, so that requests made by hooks collect in empty lists for
        // the next round.
        auto objects = std::move(pendingDestroyObjects_);
        auto components = std::move(pendingDestroyComponents_);
        pendingDestroyObjects_.clear();
        pendingDestroyComponents_.clear();
        std::vector<GameObject*> owners;
        for (auto& ref : components) {
            Component* c = ref.get();
            if (!c) continue;
            owners.push_back(&c->gameObject());
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->onDisable();
            }
            if (c->awoken_) c->onDestroy();
            c->expireRefs();
        }
        // Keeps the removed objects alive until the end of the round, because owners may point at
        // one of them and pruneUpdaters() still reads their components.
        std::vector<std::unique_ptr<GameObject>> doomed;
        for (auto& ref : objects) {
            GameObject* o = ref.get();
            if (!o) continue;
            tearDown(*o, o->scene() && o->scene()->isActivated());
            auto& list = o->parent() ? o->parent()->children_ : o->scene()->roots_;
            auto it =
                std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == o; });
            if (it != list.end()) {
                doomed.push_back(std::move(*it));
                list.erase(it);
            }
        }
        pruneUpdaters();
        // An object that lost two components is listed twice; the second visit finds nothing left
        // to erase.
        for (GameObject* o : owners)
            std::erase_if(o->components_, [o](const std::unique_ptr<Component>& c) {
                bool gone = c->destroyPending_ && !c->isAlive();
                if (gone && c->type().hearsTriggers) --o->triggerHearers_;
                return gone;
            });
        doomed.clear();
    }
}

void World::activateLoadedScenes() {
    for (auto it = asyncLoads_.begin(); it != asyncLoads_.end();) {
        AsyncSceneLoad& load = **it;
        // A fully built scene waits here, for any number of frames, until allow_ is set. The
        // builder was given a reference to the scene, so it is dropped before the scene is handed
        // over.
        bool ready = load.scene_ && load.builder_ && load.builder_->finished() && load.allow_;
        if (ready) {
            load.builder_.reset();
            swapInScene(std::move(load.scene_));
            load.progress_ = 1;
            load.done_ = true;
        }
        if (load.done_ || load.failed())
            it = asyncLoads_.erase(it);
        else
            ++it;
    }
}

// ---- scenes ------------------------------------------------------------------------------

namespace {

// A scene is asked for by its name: never a path that could reach a file outside the
// scenes folder.
const char* sceneNameProblem(const std::string& name) {
    if (name.empty()) return "a scene needs a name";
    // The length 3 keeps the zero byte in the set of refused characters; without it the string
    // would end there. Level.1 passes, while a..b and .level are refused.
    if (name.find_first_of(std::string("/\\\0", 3)) != std::string::npos ||
        name.find("..") != std::string::npos || name.front() == '.')
        return "a scene is named, not given as a path";
    return nullptr;
}

}  // namespace

// Leaves the active scene alone, so a failed load changes nothing in play. SIZE_MAX lets a single
// build() call make all the objects.
std::unique_ptr<Scene> World::buildScene(const std::string& name, LoadError& error) {
    if (const char* problem = sceneNameProblem(name)) {
        error.message = problem;
        return nullptr;
    }
    std::string file = sceneFile(name);
    BlueprintResult r = readSceneFile(assets_, file);
    if (!r.ok()) {
        error = r.error;
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(name, file);
    SceneBuilder builder(*this, std::move(r.blueprint), *scene);
    builder.build(SIZE_MAX);
    if (builder.failed()) {
        error = builder.error();
        return nullptr;
    }
    builder.attach();
    return scene;
}

// During a frame, true means only that the request was noted: a failure shows up later in
// lastSceneError_, and a second request in the same frame replaces the first.
bool World::loadScene(const std::string& name) {
    if (inFrame_) {
        pendingScene_ = name;
        return true;
    }
    LoadError error;
    auto scene = buildScene(name, error);
    if (!scene) {
        lastSceneError_ = "Scene '" + name + "' not loaded: " + error.describe();
        log_.error(lastSceneError_);
        return false;
    }
    lastSceneError_.clear();
    swapInScene(std::move(scene));
    return true;
}

void World::performSceneChange() {
    if (pendingScene_.empty()) return;
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    // Cleared so that loadScene() loads now instead of queueing the name again.
    inFrame_ = false;
    loadScene(name);
    inFrame_ = true;
}

void World::swapInScene(std::unique_ptr<Scene> scene) {
    if (active_) unload(std::move(active_));
    // What the old scene saved on its way out is on disk before the next one starts.
    prefs_->flush();
    // Set before activate(), so that hooks of the new scene can already find its objects.
    active_ = std::move(scene);
    activate(*active_);
}

void World::activate(Scene& scene) {
    // Set before any root is refreshed, so that roots created by Awake hooks wake at once. A root
    // that moved to the persistent scene fails the scene() test below; markPersistent() has
    // refreshed it already.
    scene.activated_ = true;
    // Awake may move roots elsewhere (persistent objects): walk a snapshot.
    std::vector<Ref<GameObject>> roots;
    for (const auto& r : scene.roots_)
        roots.emplace_back(r.get());
    for (auto& r : roots)
        if (GameObject* o = r.get(); o && o->scene() == &scene) o->refreshActive(true);
    for (auto& s : subsystems_)
        s->onSceneActivated(scene);
}

// The caller's pointer is empty by now, so a find() made from a teardown hook no longer sees this
// scene. Subsystems are told first, while its objects are still whole.
void World::unload(std::unique_ptr<Scene> scene) {
    for (auto& s : subsystems_)
        s->onSceneUnloading(*scene);
    for (size_t i = 0; i < scene->roots_.size(); ++i)
        tearDown(*scene->roots_[i], scene->isActivated());
    // Has to come before scene.reset(), because the test reads the components that the lists point
    // to.
    pruneUpdaters();
    scene.reset();
    routines_.prune();
}

std::shared_ptr<AsyncSceneLoad> World::loadSceneAsync(const std::string& name) {
    auto load = std::make_shared<AsyncSceneLoad>();
    load->name_ = name;
    std::string file = sceneFile(name);
    const AssetStore* assets = &assets_;
    // A refused name travels through the future like an unreadable file, so the caller learns of
    // both from the load itself. The pointer is to a string literal and stays valid on the other
    // thread.
    const char* problem = sceneNameProblem(name);
    // Reading and parsing the files needs no world state: it runs on its own thread.
    load->reading_ = std::async(std::launch::async, [assets, file, problem] {
        if (!problem) return readSceneFile(*assets, file);
        BlueprintResult refused;
        refused.error.message = problem;
        return refused;
    });
    asyncLoads_.push_back(load);
    return load;
}

void World::advanceAsyncLoads() {
    // Share of the 0.9 that reading takes; building the objects takes the rest.
    constexpr float kReadShare = 0.3f;
    // The limit is per load: two scenes loading together may build up to 4000 objects in one
    // frame.
    constexpr size_t kObjectsPerFrame = 2000;
    for (auto& load : asyncLoads_) {
        if (load->done_ || load->failed()) continue;
        // scene_ is null until the result has been taken, which keeps get() to one call; a future
        // yields its result only once.
        if (!load->scene_) {
            // The files were read on a worker thread since the request. Waiting for it here
            // (it is nearly always done) makes every run load in the same frames.
            BlueprintResult r = load->reading_.get();
            if (!r.ok()) {
                load->error_ = r.error.describe();
                log_.error("Scene '" + load->name_ + "' not loaded: " + load->error_);
                continue;
            }
            load->scene_ = std::make_unique<Scene>(load->name_, r.blueprint.file);
            load->builder_ =
                std::make_unique<SceneBuilder>(*this, std::move(r.blueprint), *load->scene_);
            load->progress_ = kReadShare * 0.9f;
        }
        if (!load->builder_->finished()) {
            load->builder_->build(kObjectsPerFrame);
            if (load->builder_->failed()) {
                load->error_ = load->builder_->error().describe();
                log_.error("Scene '" + load->name_ + "' not loaded: " + load->error_);
                load->builder_.reset();
                load->scene_.reset();
                continue;
            }
            // With half the objects built this is 0.9 * (0.3 + 0.7 * 0.5) = 0.585. It starts from
            // 0.27 once the files are read.
            load->progress_ = 0.9f * (kReadShare + (1 - kReadShare) * load->builder_->progress());
            if (!load->builder_->finished()) continue;
            // Reached once per load, since finished() skips this block in later frames. The last
            // 0.1 of progress is added by activateLoadedScenes().
            load->builder_->attach();
            load->progress_ = 0.9f;
        }
    }
}

}  // namespace engine
