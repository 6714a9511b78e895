#pragma once
// The one argument a bindable operation may take: a string, an integer, a float, a bool or
// a scene object. Scene controls, delayed calls, messages and the driver all pass these.
#include <cstdint>
#include <string>

#include "engine/core/ref.h"

namespace engine {

class GameObject;
class Value;

enum class ArgKind { None, String, Int, Float, Bool, Object };
const char* argKindName(ArgKind k);

struct OpArg {
    ArgKind kind = ArgKind::None;
    std::string s;
    int64_t i = 0;
    double f = 0;
    bool b = false;
    Ref<GameObject> obj;

    OpArg() = default;
    OpArg(std::string v) : kind(ArgKind::String), s(std::move(v)) {}
    OpArg(const char* v) : kind(ArgKind::String), s(v) {}
    OpArg(int v) : kind(ArgKind::Int), i(v) {}
    OpArg(int64_t v) : kind(ArgKind::Int), i(v) {}
    OpArg(float v) : kind(ArgKind::Float), f(v) {}
    OpArg(double v) : kind(ArgKind::Float), f(v) {}
    OpArg(bool v) : kind(ArgKind::Bool), b(v) {}
    OpArg(GameObject* o);

    // Converts to what an operation takes. Integers and floats convert to each other, a
    // decimal string to a number, a number to its decimal text. False when it can't, or
    // when an integer is beyond the 32 bits an operation takes.
    bool convertTo(ArgKind want, OpArg& out, std::string& error) const;
    std::string describe() const;

  private:
    bool convertKind(ArgKind want, OpArg& out, std::string& error) const;
};

}  // namespace engine
