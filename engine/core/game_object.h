#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform, ordered children and
// components. Parents own their children; scenes own the roots; the world owns the scenes.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;
class World;

class GameObject : public Trackable {
  public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return *world_; }
    Scene* scene() const { return scene_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);
    bool isDestroyed() const { return destroyPending_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t i) const {
        return i < children_.size() ? children_[i].get() : nullptr;
    }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Moves this object under `parent` (or to its scene's roots when null), at the end of
    // the parent's children. With keepWorld, the world position and rotation stay as they are.
    void setParent(GameObject* parent, bool keepWorld = true);
    int siblingIndex() const;
    bool isChildOf(const GameObject& ancestor) const;  // itself included
    // "Root/Child/Grandchild" from the scene root.
    std::string path() const;
    // A descendant by relative path ("Child/Grandchild"); empty path is this object.
    GameObject* findChild(std::string_view relativePath) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Whether any of its components (switched on or not) is of a type with a trigger hook:
    // trigger reports skip the many objects that hear none.
    bool hasTriggerHearers() const { return triggerHearers_ > 0; }
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    Component* getComponent(std::string_view typeName) const;

    // Adds a registered component type. Its awake and onEnable run at once when this object
    // is active.
    template <class T>
    T* addComponent();
    Component* addComponent(const TypeInfo& type);

    // Runs the named operation on every component of this object that has it.
    // Returns how many components took it.
    int sendMessage(std::string_view op, const OpArg& arg) const;
    int sendMessage(std::string_view op) const;

    // Visits this object and every descendant, depth first, in child order.
    template <class F>
    void visit(F&& f, bool includeInactive = true);

  private:
    friend class World;
    friend class Scene;
    friend class SceneBuilder;
    Component* attach(std::unique_ptr<Component> c, const TypeInfo& type);
    void refreshActive(bool parentActive);
    template <class T>
    static void collectInChildren(const GameObject& o, std::vector<T*>& out, bool includeInactive);

    World* world_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    int triggerHearers_ = 0;  // components whose type hears triggers
};

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
    return out;
}

template <class T>
void GameObject::collectInChildren(const GameObject& o, std::vector<T*>& out,
                                   bool includeInactive) {
    if (!includeInactive && !o.activeInHierarchy_) return;
    for (const auto& c : o.components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
    for (const auto& ch : o.children_)
        collectInChildren(*ch, out, includeInactive);
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    std::vector<T*> all;
    collectInChildren(*this, all, includeInactive);
    return all.empty() ? nullptr : all.front();
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> all;
    collectInChildren(*this, all, includeInactive);
    return all;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class F>
void GameObject::visit(F&& f, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) return;
    f(*this);
    // Index loop: the visitor may add children.
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->visit(f, includeInactive);
}

}  // namespace engine
