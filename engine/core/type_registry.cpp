/*
 * Looks up type descriptions by name or C++ type and maps references from a cloned hierarchy onto
 * its copies. Registry owns the TypeInfo records in types_, while its two maps hold plain pointers
 * into them. Types must be added before a require() for them, because that call ends the program
 * on a miss.
 */
#include "engine/core/type_registry.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/game_object.h"

namespace engine {

GameObject* CloneMap::map(GameObject* o) const {
    auto it = objects.find(o);
    return it == objects.end() ? o : it->second;
}

// Null stays null, and a component whose owner was not cloned is returned as it is, so references
// out of the hierarchy keep their target.
Component* CloneMap::map(Component* c) const {
    if (!c) return nullptr;
    auto it = objects.find(&c->gameObject());
    if (it == objects.end()) return c;
    // The same component by position among the copy's components.
    const auto& src = c->gameObject().components();
    const auto& dst = it->second->components();
    for (size_t i = 0; i < src.size() && i < dst.size(); ++i)
        if (src[i].get() == c) return dst[i].get();
    // Reached when the copy has fewer components: index 2 in the source gives null if the copy
    // holds two.
    return nullptr;
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
    for (const auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

const StaticInfo* TypeInfo::staticField(std::string_view n) const {
    for (const auto& s : statics)
        if (s.name == n) return &s;
    return nullptr;
}

// Comparing addresses is enough because add() keeps one TypeInfo per C++ type.
bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo& Registry::require(std::type_index type) const {
    if (const TypeInfo* t = find(type)) return *t;
    std::fprintf(stderr, "fatal: component type %s was never registered\n", type.name());
    std::abort();
}

std::vector<const TypeInfo*> Registry::types() const {
    std::vector<const TypeInfo*> out;
    for (const auto& t : types_)
        out.push_back(t.get());
    return out;
}

TypeInfo& Registry::add(std::string name, std::type_index type) {
    // Adding a type again returns the first record, and the name passed this time is ignored.
    if (TypeInfo* existing = byType_.count(type) ? byType_[type] : nullptr) return *existing;
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cppType = type;
    // The record sits on the heap, so this pointer stays valid when types_ grows.
    TypeInfo* raw = info.get();
    types_.push_back(std::move(info));
    byName_[name] = raw;
    byType_[type] = raw;
    return *raw;
}

}  // namespace engine
