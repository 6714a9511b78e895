#pragma once
// Runs the timed routines of every component, once a frame.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {

class Log;

class RoutineRunner {
  public:
    RoutineRunner(const Time& time, Log& log) : time_(time), log_(log) {}
    ~RoutineRunner();

    // Runs the routine's first step at once; it then belongs to `owner`.
    void start(Component& owner, Routine routine);
    // Ends every routine of `owner` (a running one ends at its next wait).
    void stopAll(const Component& owner);
    // Resumes every routine whose wait is over, in the order they were started.
    void step();
    // Ends the routines of components that are gone or whose object was switched off.
    void prune();
    size_t count() const;

  private:
    struct Entry {
        Ref<Component> owner;
        const Component* ownerRaw;
        Routine root;
        std::unique_ptr<detail::RoutineState> state;
        bool cancelled = false;
        bool running = false;
    };
    void resume(Entry& e);
    void compact();

    const Time& time_;
    Log& log_;
    std::vector<std::unique_ptr<Entry>> entries_;
    int depth_ = 0;  // > 0 while resuming: entries must not be erased
};

}  // namespace engine
