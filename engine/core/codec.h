/*
 * One Codec per field type gives three static functions: read() fills a field from a Value,
 * write() makes a Value from it, and copy() carries it into a clone. Vectors and records build on
 * the codecs of their elements and members, so nested data needs no code of its own. A failed
 * read() reports through the context and returns false, which containers pass up at once.
 * References to scene objects are the exception to direct reading: they are queued and filled in
 * later, so the memory being read into must stay in place until then.
 */
#pragma once
// How each kind of field is read from a scene file, written out for the driver, and copied
// when an object is cloned. Include only where types are registered: it is template-heavy.
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/type_registry.h"
#include "engine/core/value.h"

namespace engine {

// Left undefined, so a field of an unsupported type fails to compile. Enable exists for the
// enable_if conditions of the specializations below.
template <class T, class Enable = void>
struct Codec;

template <>
struct Codec<bool> {
    static bool read(bool& out, const Value& v, ReadContext& c) {
        if (!v.isBool())
            return c.fail(v, std::string("expected true or false, got ") + v.kindName());
        out = v.asBool();
        return true;
    }
    static Value write(const bool& x, const WriteContext&) { return x; }
    static void copy(const bool& s, bool& d, const CloneMap&) { d = s; }
};

// Integers, and enumerations authored as their integer value.
template <class T>
struct Codec<
    T, std::enable_if_t<(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>>> {
    static bool read(T& out, const Value& v, ReadContext& c) {
        if (!v.isInt()) return c.fail(v, std::string("expected an integer, got ") + v.kindName());
        out = static_cast<T>(v.asInt());
        return true;
    }
    // Enumerations and integers of every width go out as int64_t, matching the integer that read()
    // expects.
    static Value write(const T& x, const WriteContext&) { return static_cast<int64_t>(x); }
    static void copy(const T& s, T& d, const CloneMap&) { d = s; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool read(T& out, const Value& v, ReadContext& c) {
        if (!v.isNumber()) return c.fail(v, std::string("expected a number, got ") + v.kindName());
        out = static_cast<T>(v.asDouble());
        return true;
    }
    static Value write(const T& x, const WriteContext&) {
        // Only float goes through floatValue(); other floating-point types are converted to double
        // directly.
        if constexpr (std::is_same_v<T, float>)
            return floatValue(x);
        else
            return static_cast<double>(x);
    }
    static void copy(const T& s, T& d, const CloneMap&) { d = s; }
};

template <>
struct Codec<std::string> {
    static bool read(std::string& out, const Value& v, ReadContext& c) {
        if (!v.isString()) return c.fail(v, std::string("expected a string, got ") + v.kindName());
        out = v.asString();
        return true;
    }
    static Value write(const std::string& x, const WriteContext&) { return x; }
    static void copy(const std::string& s, std::string& d, const CloneMap&) { d = s; }
};

// A string that may be null.
template <>
struct Codec<std::optional<std::string>> {
    static bool read(std::optional<std::string>& out, const Value& v, ReadContext& c) {
        if (v.isNull()) {
            out.reset();
            return true;
        }
        if (!v.isString())
            return c.fail(v, std::string("expected a string or null, got ") + v.kindName());
        out = v.asString();
        return true;
    }
    static Value write(const std::optional<std::string>& x, const WriteContext&) {
        // An empty string is written as a string and only an absent one as Value(), so the two
        // stay distinct.
        return x ? Value(*x) : Value();
    }
    static void copy(const std::optional<std::string>& s, std::optional<std::string>& d,
                     const CloneMap&) {
        d = s;
    }
};

bool readFloats(const Value& v, ReadContext& c, float* out, size_t minCount, size_t maxCount);

template <>
struct Codec<Vec2> {
    static bool read(Vec2& out, const Value& v, ReadContext& c) {
        // readFloats() fills the struct as an array starting at x, so x and y must be adjacent
        // floats in that order.
        return readFloats(v, c, &out.x, 2, 2);
    }
    static Value write(const Vec2& x, const WriteContext&) {
        return Array{floatValue(x.x), floatValue(x.y)};
    }
    static void copy(const Vec2& s, Vec2& d, const CloneMap&) { d = s; }
};

template <>
struct Codec<Vec3> {
    static bool read(Vec3& out, const Value& v, ReadContext& c) {
        // Relies on x, y and z lying next to each other as floats, in that order.
        return readFloats(v, c, &out.x, 3, 3);
    }
    static Value write(const Vec3& x, const WriteContext&) {
        return Array{floatValue(x.x), floatValue(x.y), floatValue(x.z)};
    }
    static void copy(const Vec3& s, Vec3& d, const CloneMap&) { d = s; }
};

// Rotations are authored as Euler angles in degrees.
template <>
struct Codec<Quat> {
    static bool read(Quat& out, const Value& v, ReadContext& c) {
        Vec3 e;
        // Read into a local first, so a bad array leaves the old rotation untouched.
        if (!readFloats(v, c, &e.x, 3, 3)) return false;
        out = Quat::euler(e);
        return true;
    }
    static Value write(const Quat& q, const WriteContext&) {
        // The angles are worked out from the quaternion, so they may differ from the authored ones
        // while describing the same rotation: 270 degrees about an axis is the same turn as -90.
        Vec3 e = q.eulerAngles();
        return Array{floatValue(e.x), floatValue(e.y), floatValue(e.z)};
    }
    static void copy(const Quat& s, Quat& d, const CloneMap&) { d = s; }
};

// Colours: [r, g, b] or [r, g, b, a] on a 0-1 scale, or "#rrggbb" / "#rrggbbaa".
template <>
struct Codec<Color> {
    static bool read(Color& out, const Value& v, ReadContext& c);
    // The authored form is not remembered: "#ff0000" is written as four numbers, 1, 0, 0 and 1.
    static Value write(const Color& x, const WriteContext&) {
        return Array{floatValue(x.r), floatValue(x.g), floatValue(x.b), floatValue(x.a)};
    }
    static void copy(const Color& s, Color& d, const CloneMap&) { d = s; }
};

// A scene object by path: "Canvas/WinPanel" from the scene root, "./Child" inside a prefab.
template <>
struct Codec<Ref<GameObject>> {
    static bool read(Ref<GameObject>& out, const Value& v, ReadContext& c);
    static Value write(const Ref<GameObject>& x, const WriteContext& w) {
        return x ? w.object(x.get()) : Value();
    }
    static void copy(const Ref<GameObject>& s, Ref<GameObject>& d, const CloneMap& m) {
        // Goes through the clone map instead of plain assignment, so the map decides which object
        // the copy refers to.
        d = m.map(s.get());
    }
};

// Queues a reference fixup; `apply` gets the object the path names.
bool readObjectPath(const Value& v, ReadContext& c, std::function<std::string(GameObject*)> apply);

// A component by the path of its object; the object must carry a component of type T.
template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static bool read(Ref<T>& out, const Value& v, ReadContext& c) {
        if (v.isNull()) {
            out.reset();
            return true;
        }
        // As with object references, `out` keeps its old value until the fixup runs. The component
        // can only be looked up then, so a missing one is reported by the text the callback
        // returns; an empty text means the reference was set.
        Ref<T>* target = &out;
        return readObjectPath(v, c, [target](GameObject* o) -> std::string {
            T* comp = o->getComponent<T>();
            if (!comp) return "object '" + o->path() + "' has no component of the field's type";
            *target = comp;
            return {};
        });
    }
    static Value write(const Ref<T>& x, const WriteContext& w) {
        return x ? w.component(x.get()) : Value();
    }
    static void copy(const Ref<T>& s, Ref<T>& d, const CloneMap& m) {
        // The map works on Component pointers, so the result is cast back to T. The cast yields
        // null if the mapped component is null or not a T.
        d = dynamic_cast<T*>(m.map(static_cast<Component*>(s.get())));
    }
};

template <class T>
struct Codec<AssetRef<T>> {
    static bool read(AssetRef<T>& out, const Value& v, ReadContext& c) {
        if (v.isNull()) {
            out = {};
            return true;
        }
        if (!v.isString()) return c.fail(v, "expected a resource path");
        std::string err;
        // Loaded right here, not queued. On failure `out` has already been replaced by a null
        // reference that still carries the path.
        out = c.assets->load<T>(v.asString(), &err);
        if (!out) return c.fail(v, "resource '" + v.asString() + "': " + err);
        return true;
    }
    static Value write(const AssetRef<T>& x, const WriteContext&) {
        return x ? Value(x.path()) : Value();
    }
    // Copies the pointer and path only, so the clone shares the asset with its source.
    static void copy(const AssetRef<T>& s, AssetRef<T>& d, const CloneMap&) { d = s; }
};

template <class T>
struct Codec<std::vector<T>> {
    static bool read(std::vector<T>& out, const Value& v, ReadContext& c) {
        if (!v.isArray()) return c.fail(v, std::string("expected an array, got ") + v.kindName());
        // Clearing first makes every element start from its default. Without it, a record element
        // that omits a member would keep the value from the vector's earlier contents.
        out.clear();
        out.resize(v.size());  // sized first: queued reference fixups point into it
        for (size_t i = 0; i < out.size(); ++i) {
            // std::vector<bool> packs its elements and can't hand out a bool&, so each value goes
            // through a local.
            if constexpr (std::is_same_v<T, bool>) {
                bool b = false;
                if (!Codec<bool>::read(b, v.asArray()[i], c)) return false;
                out[i] = b;
            } else {
                if (!Codec<T>::read(out[i], v.asArray()[i], c)) return false;
            }
        }
        return true;
    }
    static Value write(const std::vector<T>& x, const WriteContext& w) {
        Array a;
        for (const auto& e : x) {
            if constexpr (std::is_same_v<T, bool>)
                a.push_back(Value(static_cast<bool>(e)));
            else
                a.push_back(Codec<T>::write(e, w));
        }
        return a;
    }
    static void copy(const std::vector<T>& s, std::vector<T>& d, const CloneMap& m) {
        // Elements already in the clone are reused and overwritten, and surplus ones dropped:
        // copying 3 into a vector of 5 leaves 3.
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) {
            if constexpr (std::is_same_v<T, bool>)
                d[i] = s[i];
            else
                Codec<T>::copy(s[i], d[i], m);
        }
    }
};

// Plain records: a type with `static void describe(RecordBuilder<T>&)`.
template <class T>
class RecordBuilder {
  public:
    // The member's type is hidden inside the three functions, so fields of different types fit in
    // one list.
    struct Field {
        std::string name;
        std::function<bool(T&, const Value&, ReadContext&)> read;
        std::function<Value(const T&, const WriteContext&)> write;
        std::function<void(const T&, T&, const CloneMap&)> copy;
    };
    // The member pointer is captured by value and applied to whichever record is passed in, so one
    // description serves all instances of T. Returns the builder so that calls can be chained.
    template <class M>
    RecordBuilder& field(std::string name, M T::*member) {
        fields.push_back(
            {std::move(name),
             [member](T& t, const Value& v, ReadContext& c) {
                 return Codec<M>::read(t.*member, v, c);
             },
             [member](const T& t, const WriteContext& w) { return Codec<M>::write(t.*member, w); },
             [member](const T& s, T& d, const CloneMap& m) {
                 Codec<M>::copy(s.*member, d.*member, m);
             }});
        return *this;
    }
    std::vector<Field> fields;
};

// Tests only that T::describe() accepts a RecordBuilder<T>. A type whose describe() takes an
// unrelated builder does not match and gets no record codec.
template <class T>
concept DescribedRecord = requires(RecordBuilder<T>& b) {
    T::describe(b);
};

template <DescribedRecord T>
struct Codec<T> {
    static const std::vector<typename RecordBuilder<T>::Field>& fields() {
        // Built on first use and kept for the whole run, so describe() runs once per record type
        // and should not depend on state that changes.
        static const auto all = [] {
            RecordBuilder<T> b;
            T::describe(b);
            return b.fields;
        }();
        return all;
    }
    static bool read(T& out, const Value& v, ReadContext& c) {
        if (!v.isObject()) return c.fail(v, std::string("expected an object, got ") + v.kindName());
        // Driven by the authored members, not by the fields: with fields x and y, an object
        // holding only x sets x and leaves y at its current value. Members are applied one by one,
        // so a failure leaves the earlier ones changed.
        for (const auto& [key, val] : v.asObject()) {
            bool known = false;
            for (const auto& f : fields())
                if (f.name == key) {
                    known = true;
                    if (!f.read(out, val, c)) return false;
                }
            if (!known) return c.fail(val, "unknown member '" + key + "'");
        }
        return true;
    }
    // Writes every described field, including those the authored object left out.
    static Value write(const T& x, const WriteContext& w) {
        Value o = Value::object();
        for (const auto& f : fields())
            o.set(f.name, f.write(x, w));
        return o;
    }
    static void copy(const T& s, T& d, const CloneMap& m) {
        // Field by field rather than a whole assignment, so references inside the record also pass
        // through the clone map. Members that describe() does not list keep their value in `d`.
        for (const auto& f : fields())
            f.copy(s, d, m);
    }
};

}  // namespace engine
