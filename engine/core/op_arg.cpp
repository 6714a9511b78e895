/*
 * Turns an argument of one kind into the kind an operation takes, or puts in words why it can't.
 * convertTo() is the way in: convertKind() changes the kind, then integer results are held to 32
 * bits. In the error text argKindName() names what was wanted and describe() what was given.
 */
#include "engine/core/op_arg.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "engine/core/game_object.h"

namespace engine {

// Defined here, where GameObject is a complete type; the header only declares it.
OpArg::OpArg(GameObject* o) : kind(ArgKind::Object), obj(o) {}

const char* argKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None:
            return "nothing";
        case ArgKind::String:
            return "a string";
        case ArgKind::Int:
            return "an integer";
        case ArgKind::Float:
            return "a number";
        case ArgKind::Bool:
            return "a bool";
        case ArgKind::Object:
            return "an object";
    }
    return "?";
}

// The range test covers an integer asked for as an integer too, because convertKind() copies that
// unchecked. Use out only when this returns true.
bool OpArg::convertTo(ArgKind want, OpArg& out, std::string& error) const {
    if (!convertKind(want, out, error)) return false;
    // Integer operations take 32 bits: a wider value is refused, never wrapped round.
    if (out.kind == ArgKind::Int && want == ArgKind::Int &&
        (out.i < std::numeric_limits<int32_t>::min() ||
         out.i > std::numeric_limits<int32_t>::max())) {
        error = "needs a 32-bit integer (" + std::to_string(std::numeric_limits<int32_t>::min()) +
                " to " + std::to_string(std::numeric_limits<int32_t>::max()) + "), got " +
                describe();
        // out already holds the value that is too wide, so it is cleared.
        out = OpArg();
        return false;
    }
    return true;
}

bool OpArg::convertKind(ArgKind want, OpArg& out, std::string& error) const {
    // Wanting None accepts an argument of whatever kind and passes it on unchanged.
    if (want == kind || want == ArgKind::None) {
        out = *this;
        return true;
    }
    // out is cleared before the source is read, so it must not be the object being converted.
    out = OpArg();
    out.kind = want;
    switch (want) {
        case ArgKind::Int:
            if (kind == ArgKind::Float) {
                // Outside this range the cast itself would be undefined.
                if (!(f > -9.2e18 && f < 9.2e18)) break;
                // The fraction is dropped towards zero: 2.9 gives 2 and -2.9 gives -2. NaN fails
                // the range test above and is refused.
                out.i = static_cast<int64_t>(f);
                return true;
            }
            if (kind == ArgKind::Bool) {
                out.i = b ? 1 : 0;
                return true;
            }
            if (kind == ArgKind::String) {
                // The whole string must be used up. "-5" converts, while "12abc", "1.5", "+5" and
                // " 5" are refused, as is a number beyond 64 bits.
                auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out.i);
                if (ec == std::errc() && p == s.data() + s.size() && !s.empty()) return true;
            }
            break;
        case ArgKind::Float:
            if (kind == ArgKind::Int) {
                out.f = static_cast<double>(i);
                return true;
            }
            if (kind == ArgKind::String) {
                // Exponents are accepted here, so "1e3" gives 1000.
                auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out.f);
                if (ec == std::errc() && p == s.data() + s.size() && !s.empty()) return true;
            }
            break;
        case ArgKind::String:
            // Only an integer becomes text; a float, a bool or an object is refused.
            if (kind == ArgKind::Int) {
                out.s = std::to_string(i);
                return true;
            }
            break;
        case ArgKind::Bool:
            if (kind == ArgKind::Int) {
                out.b = i != 0;
                return true;
            }
            // Just these two lower-case words count; "True" and "1" are refused.
            if (kind == ArgKind::String && (s == "true" || s == "false")) {
                out.b = s == "true";
                return true;
            }
            break;
        // Nothing else converts to an Object, so a wanted Object must already be one.
        default:
            break;
    }
    error = std::string("needs ") + argKindName(want) + ", got " + describe();
    return false;
}

std::string OpArg::describe() const {
    switch (kind) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::String:
            return "the string \"" + s + "\"";
        case ArgKind::Int:
            return "the integer " + std::to_string(i);
        case ArgKind::Float:
            // std::to_string writes six decimals, so 0.5 reads as 0.500000.
            return "the number " + std::to_string(f);
        case ArgKind::Bool:
            return b ? "true" : "false";
        case ArgKind::Object:
            return obj ? "the object " + obj->path() : "an empty object";
    }
    return "?";
}

}  // namespace engine
