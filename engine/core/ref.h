#pragma once
// Weak references to engine objects. A Ref reads as empty once its target is destroyed,
// so "is it still there?" checks in game code are real checks, never dangling pointers.
#include <memory>

namespace engine {

// Base of everything a Ref can point at: owns the token that Refs watch.
class Trackable {
  public:
    Trackable() : alive_(std::make_shared<char>(0)) {}
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() = default;

    const std::weak_ptr<void> token() const { return alive_; }
    bool isAlive() const { return static_cast<bool>(alive_); }

  protected:
    // Called when the object is destroyed; every Ref to it reads empty from now on.
    void expireRefs() { alive_.reset(); }

  private:
    std::shared_ptr<char> alive_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) alive_ = p->token();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const { return ptr_ && !alive_.expired() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_ = nullptr;
        alive_.reset();
    }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> alive_;
};

}  // namespace engine
