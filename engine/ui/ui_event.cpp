/*
 * Runs a control's authored calls and code listeners, and reads, writes and clones the authored
 * ones. Reading checks the form of the list and, when a world is at hand, that the named type and
 * operation exist; targets are filled in through readObjectPath. invoke looks up target, component
 * and operation afresh on each run, so a call that can't run is logged and skipped while the rest
 * go on.
 */
#include "engine/ui/ui_event.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

// Ids come from a counter that only goes up, so the id of a removed listener is not handed out
// again, and removing it a second time matches nothing.
int UiEvent::addListener(Listener f) {
    int id = nextId_++;
    listeners_.emplace_back(id, std::move(f));
    return id;
}

void UiEvent::removeListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void UiEvent::removeAllListeners() {
    listeners_.clear();
}

namespace {

// The kind is kept, so an Int 3 arrives as an integer and not as 3.0. Null becomes an OpArg
// without a value; lists and objects would too, but read turns them away.
OpArg argFrom(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::String:
            return OpArg(v.asString());
        case Value::Kind::Int:
            return OpArg(v.asInt());
        case Value::Kind::Float:
            return OpArg(v.asDouble());
        case Value::Kind::Bool:
            return OpArg(v.asBool());
        default:
            return OpArg();
    }
}

}  // namespace

void UiEvent::invoke(World& world, const std::string& owner) const {
    // Copies, both taken before anything runs: a call may rewire this very event or destroy
    // its owner (a scene change between frames frees the button at once).
    auto calls = persistent_;
    // Because of this copy, a listener added or removed during the run counts from the next invoke
    // on: one removed by an earlier listener still runs this time.
    auto listeners = listeners_;
    for (const PersistentCall& c : calls) {
        // Resolved inside the loop, not beforehand, since an earlier call may have destroyed this
        // target.
        GameObject* target = c.target.get();
        if (!target) {
            world.log().warning(owner + ": the object '" + c.targetPath + "' of a " + c.op +
                                " call is gone");
            continue;
        }
        Component* comp = target->getComponent(c.component);
        if (!comp) {
            world.log().warning(owner + ": '" + target->path() + "' has no " + c.component +
                                " for a " + c.op + " call");
            continue;
        }
        if (!comp->type().op(c.op)) {
            world.log().warning(owner + ": " + c.component + " has no operation '" + c.op + "'");
            continue;
        }
        comp->call(c.op, argFrom(c.arg));
    }
    // Calling an empty std::function throws, so empty listeners are passed over.
    for (const auto& [id, f] : listeners)
        if (f) f();
}

bool Codec<UiEvent>::read(UiEvent& out, const Value& v, ReadContext& c) {
    // Null leaves the calls already in `out` as they are, while an empty list clears them.
    if (v.isNull()) return true;
    if (!v.isArray()) return c.fail(v, "expected a list of calls");
    out.persistentCalls().clear();
    out.persistentCalls().resize(v.size());  // sized first: the fixups point into it
    for (size_t i = 0; i < v.size(); ++i) {
        const Value& e = v.asArray()[i];
        if (!e.isObject())
            return c.fail(e, "a call is {\"target\", \"component\", \"op\", \"arg\"}");
        PersistentCall& call = out.persistentCalls()[i];
        for (const auto& [key, val] : e.asObject()) {
            if (key == "target") {
                if (!val.isString()) return c.fail(val, "\"target\" is an object path");
                call.targetPath = val.asString();
                Ref<GameObject>* slot = &call.target;
                if (!readObjectPath(val, c, [slot](GameObject* o) {
                        *slot = o;
                        return std::string();
                    }))
                    return false;
            } else if (key == "component" || key == "op") {
                if (!val.isString()) return c.fail(val, "\"" + key + "\" is a name");
                (key == "op" ? call.op : call.component) = val.asString();
            } else if (key == "arg") {
                if (!(val.isString() || val.isNumber() || val.isBool() || val.isNull()))
                    return c.fail(val, "\"arg\" is a string, a number or true/false");
                call.arg = val;
            } else {
                return c.fail(val, "unknown member '" + key + "' in a call");
            }
        }
        // Checked after the loop because members may come in any order. A missing name and an
        // empty one fail alike; a missing "arg" just stays null.
        if (call.targetPath.empty() || call.component.empty() || call.op.empty())
            return c.fail(e, "a call needs \"target\", \"component\" and \"op\"");
        // The type must exist, and have that operation, or the scene is wrong.
        if (c.world) {
            // Without a world the names pass unchecked, and a wrong one shows up only as a warning
            // from invoke.
            const TypeInfo* type = c.world->registry().find(call.component);
            if (!type) return c.fail(e, "no component type named '" + call.component + "'");
            if (!type->op(call.op))
                return c.fail(e, call.component + " has no operation '" + call.op + "'");
        }
    }
    return true;
}

Value Codec<UiEvent>::write(const UiEvent& x, const WriteContext&) {
    Array a;
    for (const auto& c : x.persistentCalls()) {
        Value o = Value::object();
        // A live target is written under its present path, so a renamed or moved object is
        // followed; otherwise the authored text is kept.
        o.set("target", c.target ? Value(c.target->path()) : Value(c.targetPath));
        o.set("component", c.component);
        o.set("op", c.op);
        if (!c.arg.isNull()) o.set("arg", c.arg);
        a.push_back(std::move(o));
    }
    Value out = Value::object();
    out.set("persistent", std::move(a));
    out.set("listeners", x.listenerCount());
    return out;
}

void Codec<UiEvent>::copy(const UiEvent& s, UiEvent& d, const CloneMap& m) {
    d.persistentCalls() = s.persistentCalls();
    // Until this loop the copied calls still point at the source's targets.
    for (auto& c : d.persistentCalls())
        c.target = m.map(c.target.get());
}

}  // namespace engine
