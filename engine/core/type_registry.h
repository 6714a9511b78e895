#pragma once
// The type registry: every component type's name, factory, authored fields and bindable
// operations. Scene files, scene controls, delayed calls by name, messages, cloning and the
// driver all go through it. Types register with TypeBuilder (type_builder.h).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/op_arg.h"
#include "engine/core/value.h"

namespace engine {

class Component;
class GameObject;
class World;
class AssetStore;
class Scene;

// Resolves "path/from/scene/root" (or "./relative/to/prefab") to an object after a whole
// scene has been built.
struct RefFixup {
    std::string path;
    GameObject* prefabRoot;  // where "./" paths start; null outside prefabs
    std::string file;
    int line;
    std::string objectPath;
    std::function<std::string(GameObject*)> apply;  // returns an error text, or empty
};

// What reading a field needs: where we are (for messages) and where references go.
struct ReadContext {
    World* world = nullptr;
    AssetStore* assets = nullptr;
    std::string file;
    std::string objectPath;
    GameObject* prefabRoot = nullptr;
    std::vector<RefFixup>* fixups = nullptr;
    std::string error;  // the first problem; reading stops there
    int errorLine = 0;

    bool fail(const Value& at, std::string message) {
        if (error.empty()) {
            error = std::move(message);
            errorLine = at.line();
        }
        return false;
    }
};

// How references are shown when a field is written out (the driver's summaries).
struct WriteContext {
    std::function<Value(const GameObject*)> object;
    std::function<Value(const Component*)> component;
};

// Old object -> copy, for references inside a cloned hierarchy.
struct CloneMap {
    std::unordered_map<const GameObject*, GameObject*> objects;
    GameObject* map(GameObject* o) const;
    Component* map(Component* c) const;
};

struct FieldInfo {
    std::string name;
    std::function<bool(Component&, const Value&, ReadContext&)> read;
    std::function<Value(const Component&, const WriteContext&)> write;
    std::function<void(const Component&, Component&, const CloneMap&)> copy;
};

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArg&)> call;
};

struct StaticInfo {
    std::string name;
    std::function<Value(const WriteContext&)> read;
};

class TypeInfo {
  public:
    std::string name;
    std::type_index cppType = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::vector<StaticInfo> statics;
    const TypeInfo* base = nullptr;
    bool hasUpdate = false;
    bool hasLateUpdate = false;
    bool hasFixedUpdate = false;
    bool hearsTriggers = false;  // overrides a trigger enter / stay / exit hook

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
    const StaticInfo* staticField(std::string_view n) const;
    bool isA(const TypeInfo& other) const;  // this type or derived from it
};

// A plain record type used as a field (for example one level of a level table).
struct RecordInfo {
    std::string name;
    std::vector<FieldInfo> fields;  // the Component& is the record's address in disguise
};

class Registry {
  public:
    Registry() = default;
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    const TypeInfo& require(std::type_index type) const;  // aborts for unregistered types
    std::vector<const TypeInfo*> types() const;

    // Used by TypeBuilder.
    TypeInfo& add(std::string name, std::type_index type);

  private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::map<std::string, TypeInfo*, std::less<>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace engine
