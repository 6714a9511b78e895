#pragma once
// Delayed and repeating calls of a component's registered operations, in game time.
// A repeating call keeps its phase: each next time is the previous due time plus the interval,
// so a long frame runs the missed calls in order instead of drifting. Calls of a component
// that is gone are dropped; calls of a switched-off object still run.
#include <cstdint>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/time.h"

namespace engine {

class Log;
struct OpInfo;

class Scheduler {
  public:
    Scheduler(const Time& time, Log& log) : time_(time), log_(log) {}

    void invoke(Component& owner, std::string_view op, double delaySeconds);
    void invokeRepeating(Component& owner, std::string_view op, double delaySeconds,
                         double intervalSeconds);
    void cancel(const Component& owner);
    void cancel(const Component& owner, std::string_view op);
    bool isInvoking(const Component& owner, std::string_view op) const;
    // Runs every call that is due, earliest first (ties in the order they were scheduled).
    void step();
    size_t pending() const { return calls_.size(); }

  private:
    struct Call {
        Ref<Component> owner;
        const Component* ownerRaw;
        const OpInfo* op;
        Nanos interval;  // 0: once
    };
    struct Due {
        Nanos due;
        uint64_t seq;
        bool operator>(const Due& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    void schedule(Component& owner, std::string_view op, double delay, double interval);

    const Time& time_;
    Log& log_;
    uint64_t nextSeq_ = 0;
    std::priority_queue<Due, std::vector<Due>, std::greater<Due>> queue_;
    std::unordered_map<uint64_t, Call> calls_;
};

}  // namespace engine
