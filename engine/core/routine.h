#pragma once
// Timed routines as C++20 coroutines. A routine runs its first step at once when started on
// a component, and resumes after what it awaits:
//
//   engine::Routine Door::Swing() {
//       co_await engine::WaitSeconds{4};           // game seconds: a time scale stretches it
//       co_await engine::NextFrame{};
//       co_await engine::WaitUntil{[&] { return open; }};
//       co_await OtherRoutine();                   // runs to its end first
//   }
//   startRoutine(Swing());
//
// A routine belongs to the component that started it and ends with it; stopAllRoutines()
// ends every routine of that one component.
//
// Beware of g++ 12: it can destroy a temporary inside a co_await expression twice. Keep what
// such temporaries capture trivial (`[this]`, plain pointers), or name the awaiter first:
//       engine::WaitUntil ready{[shared] { return shared->done; }};
//       co_await ready;
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/time.h"

namespace engine {

class RoutineRunner;

namespace detail {

struct RoutinePromise;

// What a suspended routine waits for. Lives in the outermost routine of a chain.
struct RoutineState {
    enum class Wait { Running, Seconds, RealSeconds, NextFrame, Condition, Done };
    Wait wait = Wait::Running;
    Nanos due = 0;
    uint64_t frame = 0;  // NextFrame: the frame it was suspended in
    std::function<bool()> condition;
    std::coroutine_handle<RoutinePromise> current;  // innermost routine to resume
    const class Time* time = nullptr;
    std::string failure;  // what an exception that ended the routine said
};

struct RoutinePromise {
    RoutineState* state = nullptr;  // set when the chain is started
    std::coroutine_handle<RoutinePromise> continuation;

    auto get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
};

}  // namespace detail

class Routine {
  public:
    using promise_type = detail::RoutinePromise;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting another routine runs it inside this one until it ends.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
        h_.promise().state = parent.promise().state;
        h_.promise().continuation = parent;
        parent.promise().state->current = h_;
        return h_;
    }
    void await_resume() noexcept {}

  private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

inline auto detail::RoutinePromise::get_return_object() {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

// Waits `seconds` of game time (real time times the time scale).
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits `seconds` of real time, whatever the time scale.
struct WaitRealSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the first frame in which the condition holds (checked once a frame).
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) noexcept;
    void await_resume() const noexcept {}
};

}  // namespace engine
