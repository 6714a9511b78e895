#pragma once
// Events of the stand-in ad services. A handler stays subscribed while the Subscription that
// subscribe() returned lives, so a component that holds its subscriptions can never be called
// after it is gone. The services raise events only from their per-frame step, on the main
// thread, never from inside the call that caused them.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace services::ads {

class Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            reset();
            cancel_ = std::exchange(o.cancel_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset() {
        if (cancel_) std::exchange(cancel_, nullptr)();
    }
    bool active() const { return static_cast<bool>(cancel_); }

  private:
    std::function<void()> cancel_;
};

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() : handlers_(std::make_shared<List>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Subscription subscribe(Handler h) {
        auto slot = std::make_shared<Handler>(std::move(h));
        handlers_->push_back(slot);
        std::weak_ptr<List> list = handlers_;
        std::weak_ptr<Handler> weakSlot = slot;
        return Subscription([list, weakSlot] {
            auto l = list.lock();
            auto s = weakSlot.lock();
            if (!l || !s) return;
            std::erase(*l, s);
        });
    }

    // Calls every handler subscribed now; a handler that unsubscribes another one during the
    // call keeps that one from being called.
    void raise(Args... args) const {
        std::vector<std::weak_ptr<Handler>> now(handlers_->begin(), handlers_->end());
        for (auto& weak : now) {
            auto h = weak.lock();
            if (h && std::find(handlers_->begin(), handlers_->end(), h) != handlers_->end())
                (*h)(args...);
        }
    }
    size_t handlerCount() const { return handlers_->size(); }

  private:
    using List = std::vector<std::shared_ptr<Handler>>;
    std::shared_ptr<List> handlers_;
};

}  // namespace services::ads
