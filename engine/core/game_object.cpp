/*
 * Keeps a tree of owned objects and, in each, a cached activeInHierarchy_ flag that decides when
 * component hooks run. setActive() and setParent() pass the parent's state to refreshActive(),
 * which updates the flag, runs the hooks and goes down the tree. addComponent() runs the first
 * hooks itself when the object is already active. Lookups by name and messages pass over whatever
 * is waiting to be destroyed.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Children and components go first, while this object is still whole.
    children_.clear();
    components_.clear();
    // The world still has this transform queued, so the entry must go before the object does.
    if (transform_.queued_) world_->forgetMoved(transform_);
}

void GameObject::setLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    // What follows the transform follows the layer too (the physics world's pair filter).
    if (transform_.watched() && !transform_.queued_) transform_.queueMoved();
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    // A root takes its parent state from the scene, so it stays inactive until the scene is
    // activated, whatever its own flag says.
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->isActivated());
    refreshActive(parentActive);
}

void GameObject::refreshActive(bool parentActive) {
    bool now = activeSelf_ && parentActive && !destroyPending_;
    // Children depend on this object only through this flag, so when it is unchanged the whole
    // subtree can be left alone. Switching off a child of an inactive parent ends here: false
    // before, false after.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        // A hook may add components or switch this object off, so the loop goes by index, rereads
        // the size and ends once the flag drops.
        for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
            Component* c = components_[i].get();
            if (c->destroyPending_) continue;
            if (!c->awoken_) {
                // Set before the call, so a nested refresh started from awake() can't run it
                // twice.
                c->awoken_ = true;
                world_->componentAwoken(*c);
                c->awake();
            }
            // Tested again because awake() may have changed any of these. enabledCalled_ pairs
            // each onEnable() with a single onDisable().
            if (activeInHierarchy_ && c->enabled_ && !c->enabledCalled_ && !c->destroyPending_) {
                c->enabledCalled_ = true;
                c->onEnable();
                world_->componentEnabled(*c);
            }
        }
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->onDisable();
            }
        }
    }
    // Passes the current flag, not `now`, since a hook above may have changed it through a nested
    // call.
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->refreshActive(activeInHierarchy_);
}

int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

// scene_ is private to GameObject, so the caller supplies the setter as a lambda made inside a
// member function.
static void setSceneRecursive(GameObject& o, Scene* s, void (*setter)(GameObject&, Scene*)) {
    setter(o, s);
    for (const auto& c : o.children())
        setSceneRecursive(*c, s, setter);
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    // isChildOf() counts the object itself, so this also refuses making an object its own parent.
    if (parent && parent->isChildOf(*this)) {
        world_->log().error("Can't put '" + name_ + "' under its own descendant '" + parent->name_ +
                            "'");
        return;
    }
    // Read before parent_ changes, because the world pose depends on the chain of parents.
    Vec3 worldPos = transform_.position();
    Quat worldRot = transform_.rotation();
    Vec3 worldScale = transform_.lossyScale();

    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    auto it =
        std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == this; });
    if (it == from.end()) return;
    // Holds ownership between the two lists; erase() then removes only an emptied pointer, and the
    // object survives.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);

    parent_ = parent;
    world_->hierarchyChanged();
    transform_.touch();  // a new parent is a new world pose, even with the same local one
    Scene* newScene = parent ? parent->scene_ : scene_;
    if (parent)
        parent->children_.push_back(std::move(self));
    else
        newScene->roots_.push_back(std::move(self));
    if (newScene != scene_)
        setSceneRecursive(*this, newScene, [](GameObject& o, Scene* s) { o.scene_ = s; });

    if (keepWorld) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
        // The local scale is the old world scale divided by the new parent's: 6 under a parent of
        // 2 gives 3. On an axis where the parent's scale is zero, the world value is used
        // undivided.
        Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3::one();
        transform_.setLocalScale({ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                                  ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                                  ps.z != 0 ? worldScale.z / ps.z : worldScale.z});
    }
    // Comes last, so hooks that run here see the new parent, scene and pose.
    refreshActive(parent ? parent->activeInHierarchy_ : newScene->isActivated());
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_)
        p = o->name_ + "/" + p;
    return p;
}

GameObject* GameObject::findChild(std::string_view rel) const {
    if (rel.empty()) return const_cast<GameObject*>(this);
    auto slash = rel.find('/');
    std::string_view part = rel.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : rel.substr(slash + 1);
    // Siblings may share a name, so a match without the rest of the path doesn't end the search.
    // For "A/B" with two children called A, the second is tried when the first has no B.
    for (const auto& c : children_) {
        if (c->destroyPending_ || c->name_ != part) continue;
        if (GameObject* found = c->findChild(rest)) return found;
    }
    return nullptr;
}

Component* GameObject::getComponent(std::string_view typeName) const {
    const TypeInfo* t = world_->registry().find(typeName);
    if (!t) return nullptr;
    for (const auto& c : components_)
        if (!c->destroyPending_ && c->type().isA(*t)) return c.get();
    return nullptr;
}

Component* GameObject::attach(std::unique_ptr<Component> c, const TypeInfo& type) {
    c->object_ = this;
    c->type_ = &type;
    if (type.hearsTriggers) ++triggerHearers_;
    components_.push_back(std::move(c));
    return components_.back().get();
}

Component* GameObject::addComponent(const TypeInfo& type) {
    if (!type.create) {
        world_->log().error("Component type '" + type.name + "' can't be added");
        return nullptr;
    }
    Component* c = attach(type.create(), type);
    // On an inactive object awoken_ stays false, and refreshActive() runs these hooks when the
    // object first becomes active.
    if (activeInHierarchy_) {
        c->awoken_ = true;
        world_->componentAwoken(*c);
        c->awake();
        if (c->enabled_ && activeInHierarchy_ && !c->destroyPending_) {
            c->enabledCalled_ = true;
            c->onEnable();
            world_->componentEnabled(*c);
        }
    }
    return c;
}

int GameObject::sendMessage(std::string_view op, const OpArg& arg) const {
    int n = 0;
    // The size is reread each time, so a component added by the operation gets the message too.
    for (size_t i = 0; i < components_.size(); ++i)
        if (!components_[i]->destroyPending_ && components_[i]->call(op, arg)) ++n;
    return n;
}

int GameObject::sendMessage(std::string_view op) const {
    return sendMessage(op, OpArg());
}

}  // namespace engine
