/*
 * Suspends and ends routines. Each awaiter records in the RoutineState shared by the whole chain
 * what it waits for and which coroutine to resume, and RoutineRunner polls that state. A routine
 * that ends passes control to the one that awaited it, or marks the chain Done; an exception ends
 * the whole chain.
 */
#include "engine/core/routine.h"

#include <exception>
#include <stdexcept>

namespace engine {

namespace detail {

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(
    std::coroutine_handle<RoutinePromise> h) noexcept {
    RoutinePromise& p = h.promise();
    // After a failure the whole chain ends; the awaiting routine is not resumed.
    if (p.continuation && p.state->failure.empty()) {
        p.state->current = p.continuation;
        return p.continuation;
    }
    p.state->wait = RoutineState::Wait::Done;
    // With nothing further to resume, control returns to whoever called resume(), which is the
    // runner.
    return std::noop_coroutine();
}

void RoutinePromise::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        if (state) state->failure = e.what();
    } catch (...) {
        if (state) state->failure = "unknown exception";
    }
    // The whole chain ends: the runner drops it after this step.
    if (state) state->wait = RoutineState::Wait::Done;
}

}  // namespace detail

void WaitSeconds::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const noexcept {
    auto* st = h.promise().state;
    st->wait = detail::RoutineState::Wait::Seconds;
    // An absolute time: with gameNanos() at 5 s and seconds = 4, the routine is due when game time
    // reaches 9 s.
    st->due = st->time->gameNanos() + toNanos(seconds);
    st->current = h;
}

void WaitRealSeconds::await_suspend(
    std::coroutine_handle<detail::RoutinePromise> h) const noexcept {
    auto* st = h.promise().state;
    st->wait = detail::RoutineState::Wait::RealSeconds;
    st->due = st->time->realNanos() + toNanos(seconds);
    st->current = h;
}

void NextFrame::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const noexcept {
    auto* st = h.promise().state;
    st->wait = detail::RoutineState::Wait::NextFrame;
    // Suspended in frame 7, it resumes in frame 8 at the earliest, because the runner wants a
    // frameCount() greater than this.
    st->frame = st->time->frameCount();
    st->current = h;
}

void WaitUntil::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) noexcept {
    auto* st = h.promise().state;
    st->wait = detail::RoutineState::Wait::Condition;
    st->condition = std::move(condition);
    st->current = h;
}

}  // namespace engine
