#pragma once
// The generic persistent singleton: finds the live T or creates it on first use, keeps it
// for the rest of the run, and refuses to make a new one once any T has been destroyed
// (which happens only when the game shuts down).
//
// The statics belong to one run, that is one World: a new World (a new run in the same
// process, as in tests) starts them afresh.
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace game {

template <class T>
class Singleton : public engine::Component {
  public:
    static T* Instance(engine::World& world);

    void onDestroy() override { applicationIsQuitting = true; }

  protected:
    static inline engine::Ref<T> _instance;
    static inline std::mutex _lock;
    static inline bool applicationIsQuitting = false;

  private:
    static inline std::weak_ptr<void> run_;
};

template <class T>
T* Singleton<T>::Instance(engine::World& world) {
    std::weak_ptr<void> token = world.runToken();
    if (run_.expired() || run_.lock() != token.lock()) {
        run_ = token;
        _instance.reset();
        applicationIsQuitting = false;
    }
    const std::string& typeName = world.registry().require(typeid(T)).name;
    if (applicationIsQuitting) {
        world.log().warning(
            "[Singleton] Instance '" + typeName +
            "' already destroyed on application quit. Won't create again - returning null.");
        return nullptr;
    }
    std::lock_guard guard(_lock);
    if (T* live = _instance.get()) return live;

    auto all = world.findComponents<T>();
    _instance = all.empty() ? nullptr : all.front();
    if (all.size() > 1) {
        world.log().error(
            "[Singleton] Something went really wrong  - there should never be more than 1 "
            "singleton! "
            "Reopening the scene might fix it.");
        return _instance.get();
    }
    if (!_instance) {
        engine::GameObject* holder = world.createObject("(singleton) " + typeName);
        world.markPersistent(holder);
        _instance = holder->addComponent<T>();
        world.log().info("[Singleton] An instance of " + typeName +
                         " is needed in the scene, so '" + holder->name() +
                         "' was created to persist across scene loads.");
        return _instance.get();
    }
    world.log().info("[Singleton] Using instance already created: " +
                     _instance->gameObject().name());
    return _instance.get();
}

}  // namespace game
