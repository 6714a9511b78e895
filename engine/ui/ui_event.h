#pragma once
// A UI event such as a button's onClick. It has two kinds of listeners:
//  - persistent calls, authored in the scene: a target object, a component type on it, an
//    operation of that type and an optional argument, run through the type registry;
//  - run-time listeners added in code (std::function).
// removeAllListeners() removes only the run-time ones: the authored calls stay, as game
// code that re-wires a button at run time expects. Persistent calls run first.
//
// Authored as a list:
//   "onClick": [{"target": "Canvas/Menu", "component": "MainMenuHandler",
//                "op": "OpenLevel", "arg": 3}]
#include <functional>
#include <string>
#include <vector>

#include "engine/core/codec.h"
#include "engine/core/op_arg.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"

namespace engine {

class World;

struct PersistentCall {
    Ref<GameObject> target;
    std::string targetPath;  // as authored, for messages
    std::string component;
    std::string op;
    Value arg;  // null: no argument
};

class UiEvent {
  public:
    using Listener = std::function<void()>;

    int addListener(Listener f);
    void removeListener(int id);
    void removeAllListeners();
    // Runs every persistent call, then every run-time listener. `owner` names the control
    // in log lines about calls that can't run.
    void invoke(World& world, const std::string& owner) const;

    std::vector<PersistentCall>& persistentCalls() { return persistent_; }
    const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }
    size_t persistentCount() const { return persistent_.size(); }
    size_t listenerCount() const { return listeners_.size(); }

  private:
    std::vector<PersistentCall> persistent_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

template <>
struct Codec<UiEvent> {
    static bool read(UiEvent& out, const Value& v, ReadContext& c);
    static Value write(const UiEvent& x, const WriteContext& w);
    // Copies the authored calls (their targets mapped into the copy); run-time listeners
    // belong to the original.
    static void copy(const UiEvent& s, UiEvent& d, const CloneMap& m);
};

}  // namespace engine
