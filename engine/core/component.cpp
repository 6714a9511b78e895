/*
 * Links a component to its object and world, handles switching it on and off, and hands routines
 * and delayed calls to the world with the component as their owner. The object and type pointers
 * start null and are used unchecked, so a component must be attached before these methods are
 * called.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

Transform& Component::transform() const {
    return object_->transform();
}
World& Component::world() const {
    return object_->world();
}
const std::string& Component::typeName() const {
    return type_->name;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyPending_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The new setting is kept even when no callback may run now.
    if (!object_->activeInHierarchy() || !awoken_ || destroyPending_) return;
    if (on && !enabledCalled_) {
        // Set before the callback, so a component that switches itself off inside onEnable() still
        // gets its onDisable().
        enabledCalled_ = true;
        onEnable();
        world().componentEnabled(*this);
    } else if (!on && enabledCalled_) {
        enabledCalled_ = false;
        onDisable();
    }
}

void Component::startRoutine(Routine routine) {
    world().routines().start(*this, std::move(routine));
}
void Component::stopAllRoutines() {
    world().routines().stopAll(*this);
}

void Component::invoke(std::string_view op, double delaySeconds) {
    world().scheduler().invoke(*this, op, delaySeconds);
}
void Component::invokeRepeating(std::string_view op, double delaySeconds, double intervalSeconds) {
    world().scheduler().invokeRepeating(*this, op, delaySeconds, intervalSeconds);
}
void Component::cancelInvoke() {
    world().scheduler().cancel(*this);
}
void Component::cancelInvoke(std::string_view op) {
    world().scheduler().cancel(*this, op);
}
bool Component::isInvoking(std::string_view op) const {
    return world().scheduler().isInvoking(*this, op);
}

// An unknown name returns false silently, while an argument that can't be converted to the
// operation's type is also logged. True means the operation ran, not that it had an effect.
bool Component::call(std::string_view op, const OpArg& arg) const {
    const OpInfo* info = type_->op(op);
    if (!info) return false;
    OpArg converted;
    std::string error;
    if (!arg.convertTo(info->arg, converted, error)) {
        world().log().error("Operation " + type_->name + "." + std::string(op) + " " + error);
        return false;
    }
    // The cast is needed because call() is const while operations may change the component.
    info->call(const_cast<Component&>(*this), converted);
    return true;
}

}  // namespace engine
