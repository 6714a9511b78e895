#pragma once
// Components: the behaviour attached to scene objects.
//
// Lifecycle, as the world runs it:
//  - awake()     once, the first time the object is active in the hierarchy of an activated
//                scene (at load for active objects; later for objects switched on later; at
//                once for a component added to an active object). References are resolved.
//  - onEnable()  after awake, and each time the component or its object is switched on again.
//  - start()     once, at the start of the next update phase after the first onEnable.
//  - update()    every frame while enabled and active; lateUpdate() after all updates;
//                fixedUpdate() at each 50 Hz physics step.
//  - onDisable() when the component or its object is switched off, and before destruction.
//  - onDestroy() when the object or component is destroyed (deferred to the end of the frame),
//                only if awake ran. Its routines, delayed calls and tweens end with it.
//  - onTrigger*  from the physics step (see engine/physics).
// Timed routines end when the component goes or its object is switched off; delayed calls
// end only when the component goes.
#include <string>
#include <string_view>

#include "engine/core/ref.h"

namespace engine {

class World;
class GameObject;
class Transform;
class TypeInfo;
class Collider;
class Routine;
struct OpArg;

class Component : public Trackable {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    const TypeInfo& type() const { return *type_; }
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return destroyPending_; }

    // Timed routines run on this component and end with it.
    void startRoutine(Routine routine);
    void stopAllRoutines();

    // Delayed and repeating calls of one of this type's registered operations, in game time.
    void invoke(std::string_view op, double delaySeconds);
    void invokeRepeating(std::string_view op, double delaySeconds, double intervalSeconds);
    void cancelInvoke();
    void cancelInvoke(std::string_view op);
    bool isInvoking(std::string_view op) const;

    // Runs one of this type's registered operations by name. False if it has none of that name.
    bool call(std::string_view op, const OpArg& arg) const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update(float /*dt*/) {}
    virtual void lateUpdate(float /*dt*/) {}
    virtual void fixedUpdate(float /*dt*/) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}

  private:
    friend class World;
    friend class GameObject;
    friend class SceneBuilder;
    GameObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable did not yet
    bool destroyPending_ = false;
    bool listed_ = false;  // in the world's update lists
};

}  // namespace engine
