#pragma once
// Enumerations authored by name in scene files ("radial", "upperLeft") instead of numbers.
//
//   template <> struct engine::EnumNames<FillMethod> {
//       static constexpr std::pair<FillMethod, const char*> values[] = {{...}, ...};
//   };
//   template <> struct engine::Codec<FillMethod> : engine::NamedEnumCodec<FillMethod> {};
#include <string>
#include <utility>

#include "engine/core/codec.h"

namespace engine {

template <class T>
struct EnumNames;

template <class T>
const char* enumName(T value) {
    for (const auto& [v, name] : EnumNames<T>::values)
        if (v == value) return name;
    return "?";
}

template <class T>
struct NamedEnumCodec {
    static bool read(T& out, const Value& v, ReadContext& c) {
        std::string known;
        if (v.isString()) {
            for (const auto& [value, name] : EnumNames<T>::values)
                if (v.asString() == name) {
                    out = value;
                    return true;
                }
        }
        for (const auto& [value, name] : EnumNames<T>::values)
            known += (known.empty() ? "" : ", ") + std::string(name);
        return c.fail(v, "expected one of " + known);
    }
    static Value write(const T& x, const WriteContext&) { return std::string(enumName(x)); }
    static void copy(const T& s, T& d, const CloneMap&) { d = s; }
};

}  // namespace engine
