/*
 * Turns pointers to members into functions that take a plain Component&, so code that holds only a
 * TypeInfo can read, write, copy and call a component. registerType() adds the TypeInfo, copies in
 * the base's entries, sets the factory and hook flags, then hands a TypeBuilder to T::describe().
 * Each builder call wraps its pointer in lambdas that cast the Component back to T and leave
 * conversion to Codec or ArgTraits. The lambdas capture the pointer or getter, not the builder,
 * which is gone once registerType() returns.
 */
#pragma once
// Registration of component types:
//
//   void MyComponent::describe(engine::TypeBuilder<MyComponent>& t) {
//       t.field("Speed", &MyComponent::Speed)
//        .field("Target", &MyComponent::Target)        // Ref<GameObject>: a path in the scene
//        .op("Open", &MyComponent::Open)                // a bindable operation, no argument
//        .op("Select", &MyComponent::Select)            // one int / float / bool / string arg
//        .statics("instance", [] { return MyComponent::instance; });
//   }
//   registry.add<MyComponent>("MyComponent");  (see engine::registerType)
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/codec.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace engine {

// Maps an operation's parameter type to its ArgKind and to the OpArg member it reads. The primary
// template has no body, so op() with a parameter type that is not covered below, double for
// instance, does not compile.
template <class A>
struct ArgTraits;
template <>
struct ArgTraits<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static int get(const OpArg& a) { return static_cast<int>(a.i); }
};
template <>
struct ArgTraits<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static float get(const OpArg& a) { return static_cast<float>(a.f); }
};
template <>
struct ArgTraits<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static bool get(const OpArg& a) { return a.b; }
};
template <>
struct ArgTraits<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    static std::string get(const OpArg& a) { return a.s; }
};
template <>
struct ArgTraits<std::string_view> {
    static constexpr ArgKind kind = ArgKind::String;
    // The view does not own its text; an operation that keeps it past the call must copy it.
    static std::string_view get(const OpArg& a) { return a.s; }
};
template <>
struct ArgTraits<GameObject*> {
    static constexpr ArgKind kind = ArgKind::Object;
    static GameObject* get(const OpArg& a) { return a.obj.get(); }
};
// A component argument: the component of that type on the object passed.
template <class T>
requires std::is_base_of_v<Component, T>
struct ArgTraits<T*> {
    static constexpr ArgKind kind = ArgKind::Object;
    // Without an object the operation still runs, with a null pointer, so it has to test for that.
    static T* get(const OpArg& a) { return a.obj ? a.obj->getComponent<T>() : nullptr; }
};

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // C is deduced apart from T because a member inherited from Base arrives as M Base::*, even
    // when written &T::x. The assert refuses members of unrelated classes.
    template <class C, class M>
    TypeBuilder& field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](Component& c, const Value& v, ReadContext& ctx) {
            return Codec<M>::read(static_cast<T&>(c).*member, v, ctx);
        };
        f.write = [member](const Component& c, const WriteContext& w) {
            return Codec<M>::write(static_cast<const T&>(c).*member, w);
        };
        f.copy = [member](const Component& s, Component& d, const CloneMap& m) {
            Codec<M>::copy(static_cast<const T&>(s).*member, static_cast<T&>(d).*member, m);
        };
        replaceOrAdd(info_.fields, std::move(f));
        return *this;
    }

    // A field behind a getter and a setter (engine components that react to changes).
    template <class V, class C1, class G, class C2, class S>
    TypeBuilder& property(std::string name, G (C1::*getter)() const, void (C2::*setter)(S)) {
        using Plain = std::remove_cvref_t<V>;
        FieldInfo f;
        f.name = std::move(name);
        f.read = [setter](Component& c, const Value& v, ReadContext& ctx) {
            Plain tmp{};
            // The setter runs only after a successful read, so bad input leaves the component
            // unchanged.
            if (!Codec<Plain>::read(tmp, v, ctx)) return false;
            (static_cast<T&>(c).*setter)(tmp);
            return true;
        };
        f.write = [getter](const Component& c, const WriteContext& w) {
            return Codec<Plain>::write((static_cast<const T&>(c).*getter)(), w);
        };
        f.copy = [getter, setter](const Component& s, Component& d, const CloneMap& m) {
            Plain tmp{};
            Codec<Plain>::copy((static_cast<const T&>(s).*getter)(), tmp, m);
            (static_cast<T&>(d).*setter)(tmp);
        };
        replaceOrAdd(info_.fields, std::move(f));
        return *this;
    }
    template <class C1, class G, class C2, class S>
    TypeBuilder& property(std::string name, G (C1::*getter)() const, void (C2::*setter)(S)) {
        return property<G>(std::move(name), getter, setter);
    }

    template <class C, class R>
    TypeBuilder& op(std::string name, R (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        OpInfo o;
        o.name = std::move(name);
        o.arg = ArgKind::None;
        o.call = [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); };
        replaceOrAdd(info_.ops, std::move(o));
        return *this;
    }

    template <class C, class R, class A>
    TypeBuilder& op(std::string name, R (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        using Plain = std::remove_cvref_t<A>;
        OpInfo o;
        o.name = std::move(name);
        // A parameter declared const std::string& is looked up as std::string.
        o.arg = ArgTraits<Plain>::kind;
        o.call = [fn](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*fn)(ArgTraits<Plain>::get(a));
        };
        replaceOrAdd(info_.ops, std::move(o));
        return *this;
    }

    // A static member shown by the driver as "Type.name" (a registered instance, say).
    template <class F>
    TypeBuilder& statics(std::string name, F getter) {
        StaticInfo s;
        s.name = std::move(name);
        // The getter runs on each read, so the driver sees the current value and not the one at
        // registration.
        s.read = [getter](const WriteContext& w) {
            auto v = getter();
            return Codec<std::remove_cvref_t<decltype(v)>>::write(v, w);
        };
        info_.statics.push_back(std::move(s));
        return *this;
    }

    TypeInfo& info() { return info_; }

  private:
    // Keeps names unique within a list. When T describes a name its base already gave it, the new
    // entry takes the old one's place: a new Speed in [Speed, Target] stays first.
    template <class E>
    static void replaceOrAdd(std::vector<E>& list, E e) {
        for (auto& x : list)
            if (x.name == e.name) {
                x = std::move(e);
                return;
            }
        list.push_back(std::move(e));
    }
    TypeInfo& info_;
};

// A describe() inherited from a base takes TypeBuilder<Base>&, so it does not count and T has just
// the copied entries. One that is not static or not accessible fails the test without a compile
// error.
template <class T>
concept DescribedComponent = requires(TypeBuilder<T>& b) {
    T::describe(b);
};

// Registers T under `name`, with the fields and operations of a registered base `B`
// (Component itself has none) followed by T's own.
template <class T, class B = Component>
TypeInfo& registerType(Registry& registry, std::string name) {
    TypeInfo& info = registry.add(std::move(name), typeid(T));
    if constexpr (!std::is_same_v<B, Component>) {
        // B must be registered before T, or require() aborts. Its lists are copied as they are at
        // this moment, and the copied lambdas work on a T because a T is also a B. Statics are not
        // copied.
        const TypeInfo& base = registry.require(typeid(B));
        info.base = &base;
        info.fields = base.fields;
        info.ops = base.ops;
    }
    // An abstract type keeps an empty create, which World::instantiate() tests before copying a
    // component.
    if constexpr (!std::is_abstract_v<T>) {
        info.create = [] { return std::unique_ptr<Component>(new T()); };
    }
    // Only types that override the per-frame hooks are put in the frame lists.
    info.hasUpdate = !std::is_same_v<decltype(&T::update), void (Component::*)(float)>;
    // The pointer's type names the class that declares the hook, so an override inherited from B
    // counts too: it is void (B::*)(float).
    info.hasLateUpdate = !std::is_same_v<decltype(&T::lateUpdate), void (Component::*)(float)>;
    info.hasFixedUpdate = !std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)(float)>;
    using TriggerHook = void (Component::*)(Collider&);
    info.hearsTriggers = !std::is_same_v<decltype(&T::onTriggerEnter), TriggerHook> ||
                         !std::is_same_v<decltype(&T::onTriggerStay), TriggerHook> ||
                         !std::is_same_v<decltype(&T::onTriggerExit), TriggerHook>;
    if constexpr (DescribedComponent<T>) {
        TypeBuilder<T> b(info);
        T::describe(b);
    }
    return info;
}

}  // namespace engine
