/*
 * Turns live game objects into values a command can answer with, and finds objects from what a
 * command names. readField splits a spec at its first dot, reads a static or a live component's
 * field with the context from writeContext, and hands the rest to navigate. That context writes
 * references as object or component summaries, and objectFromInput relies on this: it takes the
 * "path" of such a summary to find the object a field refers to. Failed lookups throw
 * CommandError, except that liveComponent returns null and leaves the check to its caller.
 */
#include "apps/cafe/driver/inspect.h"

#include "apps/cafe/driver/driver.h"
#include "engine/render/mesh_renderer.h"

namespace cafe {

using engine::Value;

engine::Value describeObject(const engine::World& world, const engine::GameObject& o) {
    Value v = Value::object();
    v.set("path", o.path());
    v.set("active", o.activeSelf());
    v.set("activeInHierarchy", o.activeInHierarchy());
    v.set("tag", o.tag());
    const std::string& layer = world.project().layerName(o.layer());
    // A layer without a name is given as its number, so "layer" may be a string or an integer.
    v.set("layer", layer.empty() ? Value(o.layer()) : Value(layer));
    engine::Vec3 p = o.transform().position();
    engine::Vec3 e = o.transform().eulerAngles();
    v.set("position",
          engine::Array{engine::floatValue(p.x), engine::floatValue(p.y), engine::floatValue(p.z)});
    v.set("euler",
          engine::Array{engine::floatValue(e.x), engine::floatValue(e.y), engine::floatValue(e.z)});
    engine::Array comps;
    // A destroyed component can still be in the object's list, so it is skipped here.
    for (const auto& c : o.components())
        if (!c->isDestroyed()) comps.emplace_back(c->typeName());
    v.set("components", comps);
    // What a drawn thing shows: its main texture's path (null for a plain colour).
    if (auto* renderer = o.getComponent<engine::MeshRenderer>()) {
        const auto& texture = renderer->material().mainTexture;
        v.set("texture", texture ? Value(texture.path()) : Value());
    }
    return v;
}

engine::Value describeComponent(const engine::World& world, const engine::Component& c) {
    Value v = describeObject(world, c.gameObject());
    v.set("type", c.typeName());
    v.set("enabled", c.enabled());
    return v;
}

// The lambdas hold the world by reference, so the context must not outlive it. A null reference is
// written as a null value, which objectFromInput later refuses as empty.
engine::WriteContext writeContext(const engine::World& world) {
    engine::WriteContext w;
    w.object = [&world](const engine::GameObject* o) {
        return o ? describeObject(world, *o) : Value();
    };
    w.component = [&world](const engine::Component* c) {
        return c ? describeComponent(world, *c) : Value();
    };
    return w;
}

const engine::TypeInfo& typeNamed(const engine::World& world, const std::string& name) {
    const engine::TypeInfo* t = world.registry().find(name);
    if (!t) throw CommandError("no component type named '" + name + "'");
    return *t;
}

engine::Component* liveComponent(const engine::World& world, const engine::TypeInfo& type) {
    auto active = world.findComponentsOfType(type, false);
    if (!active.empty()) return active.front();
    auto all = world.findComponentsOfType(type, true);
    return all.empty() ? nullptr : all.front();
}

namespace {

// Walks ".member" and "[i]" steps over a written value.
Value navigate(Value v, const std::string& spec, size_t pos) {
    // At the top of each turn pos stands on the "." or "[" that opens the next step, or at the end
    // of the spec. For "[2].Time" the first turn takes element 2 and the second its member "Time".
    while (pos < spec.size()) {
        if (spec[pos] == '[') {
            size_t close = spec.find(']', pos);
            if (close == std::string::npos) throw CommandError("unclosed '[' in '" + spec + "'");
            std::string idx = spec.substr(pos + 1, close - pos - 1);
            size_t i = 0;
            try {
                size_t used = 0;
                i = std::stoul(idx, &used);
                // std::stoul stops at the first character it can't use, so "2x" would pass as 2
                // without this check. Empty and too large numbers throw by themselves, and the
                // catch below gives them all the same message.
                if (used != idx.size()) throw std::invalid_argument(idx);
            } catch (...) {
                throw CommandError("'" + idx + "' is not an index in '" + spec + "'");
            }
            if (!v.isArray()) throw CommandError("'" + spec.substr(0, pos) + "' is not a list");
            if (i >= v.size())
                throw CommandError("index " + idx + " is past the end of '" + spec.substr(0, pos) +
                                   "' (" + std::to_string(v.size()) + " elements)");
            // The element lives inside v, so it is copied out before v is overwritten.
            Value e = v.asArray()[i];
            v = std::move(e);
            pos = close + 1;
        } else if (spec[pos] == '.') {
            size_t end = spec.find_first_of(".[", pos + 1);
            std::string name =
                spec.substr(pos + 1, end == std::string::npos ? std::string::npos : end - pos - 1);
            const Value* m = v.find(name);
            if (!m)
                throw CommandError("'" + spec.substr(0, pos) + "' has no member '" + name + "'");
            Value e = *m;
            v = std::move(e);
            pos = end == std::string::npos ? spec.size() : end;
        } else {
            throw CommandError("can't read '" + spec + "' at '" + spec.substr(pos) + "'");
        }
    }
    return v;
}

}  // namespace

// For "LevelSelection.LockButtons[3]" the dot is at 14 and end at 26: the type is
// "LevelSelection", the name "LockButtons", and navigate gets the spec from "[3]" on. It receives
// the whole spec, not just the tail, so its errors can quote the part already read.
engine::Value readField(const engine::World& world, const std::string& spec) {
    size_t dot = spec.find('.');
    if (dot == std::string::npos || dot == 0)
        throw CommandError("a field is named \"Type.member\", not '" + spec + "'");
    const engine::TypeInfo& type = typeNamed(world, spec.substr(0, dot));
    size_t end = spec.find_first_of(".[", dot + 1);
    std::string name =
        spec.substr(dot + 1, end == std::string::npos ? std::string::npos : end - dot - 1);
    engine::WriteContext w = writeContext(world);
    Value v;
    // Statics are tried first because they need no live component; a field of the type does, and
    // fails without one.
    if (const engine::StaticInfo* s = type.staticField(name)) {
        v = s->read(w);
    } else if (const engine::FieldInfo* f = type.field(name)) {
        engine::Component* c = liveComponent(world, type);
        if (!c) throw CommandError("no live " + type.name + " in the loaded scenes");
        // "enabled" is answered from the component itself, and only when the type has no static or
        // field of that name.
        v = f->write(*c, w);
    } else if (name == "enabled") {
        engine::Component* c = liveComponent(world, type);
        if (!c) throw CommandError("no live " + type.name + " in the loaded scenes");
        v = c->enabled();
    } else {
        throw CommandError(type.name + " has no member '" + name + "'");
    }
    return navigate(std::move(v), spec, end == std::string::npos ? spec.size() : end);
}

// Types derived from RectTransform count too. If the registry has no RectTransform, no object is a
// UI object, so ObjectKind::Ui then matches no bare name.
bool isUiObject(const engine::World& world, const engine::GameObject& o) {
    const engine::TypeInfo* rect = world.registry().find("RectTransform");
    if (!rect) return false;
    for (const auto& c : o.components())
        if (c->type().isA(*rect)) return true;
    return false;
}

// An exact path wins at once, whatever the kind. The kind filters only the search by bare name,
// which is tried when the path has no "/".
engine::GameObject* objectByPath(engine::World& world, const std::string& path, ObjectKind kind) {
    if (path.empty()) throw CommandError("an empty path names nothing");
    if (engine::GameObject* o = world.findByPath(path)) return o;
    if (path.find('/') == std::string::npos) {
        std::vector<engine::GameObject*> named;
        for (engine::GameObject* o : world.findAllNamed(path, true)) {
            bool ui = isUiObject(world, *o);
            if (kind == ObjectKind::Ui && !ui) continue;
            if (kind == ObjectKind::World && ui) continue;
            named.push_back(o);
        }
        if (named.size() == 1) return named.front();
        // Several matches are refused with their full paths listed, so the script can pick one
        // instead of acting on an arbitrary object.
        if (named.size() > 1) {
            std::string list;
            for (auto* o : named)
                list += (list.empty() ? "" : ", ") + o->path();
            throw CommandError("'" + path + "' is ambiguous: " + list);
        }
    }
    throw CommandError("no object at '" + path + "'");
}

// "path" is used before "field", and "field" before "name"; the later ones are ignored when an
// earlier one is present. "name" is looked up exactly like "path". The kind has no effect on
// "field".
engine::GameObject* objectFromInput(engine::World& world, const engine::Value& input,
                                    ObjectKind kind) {
    if (const Value* p = input.find("path")) {
        if (!p->isString()) throw CommandError("\"path\" must be a string");
        return objectByPath(world, p->asString(), kind);
    }
    if (const Value* f = input.find("field")) {
        if (!f->isString()) throw CommandError("\"field\" must be a string");
        Value v = readField(world, f->asString());
        // Numbers, lists and null references stop here, since only a written reference carries a
        // "path" to look up.
        if (!v.isObject() || !v.find("path"))
            throw CommandError("'" + f->asString() +
                               "' is not a reference to an object (or it is empty)");
        engine::GameObject* o = world.findByPath(v.getString("path"));
        if (!o) throw CommandError("the object of '" + f->asString() + "' is gone");
        return o;
    }
    if (const Value* n = input.find("name")) {
        if (!n->isString()) throw CommandError("\"name\" must be a string");
        return objectByPath(world, n->asString(), kind);
    }
    throw CommandError("name the object with \"path\" or \"field\"");
}

}  // namespace cafe
