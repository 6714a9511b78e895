/*
 * Implements access to a JSON-shaped value held in a variant. Lookups return null or a fallback
 * when a member is missing, while the as... accessors throw std::bad_variant_access on a wrong
 * kind. Objects are vectors of pairs, so a lookup is a linear scan and an append can invalidate
 * references handed out earlier.
 */
#include "engine/core/value.h"

#include <charconv>
#include <cmath>

namespace engine {

int64_t Value::asInt() const {
    if (kind() == Kind::Float) return static_cast<int64_t>(std::get<double>(v_));
    return std::get<int64_t>(v_);
}

double Value::asDouble() const {
    if (kind() == Kind::Int) return static_cast<double>(std::get<int64_t>(v_));
    return std::get<double>(v_);
}

const Value* Value::find(std::string_view key) const {
    if (!isObject()) return nullptr;
    for (const auto& [k, v] : asObject())
        if (k == key) return &v;
    return nullptr;
}

Value* Value::find(std::string_view key) {
    return const_cast<Value*>(static_cast<const Value*>(this)->find(key));
}

// An existing member is replaced in place and keeps its position. Calling this on a value that is
// neither null nor an object throws in asObject().
Value& Value::set(std::string_view key, Value v) {
    if (isNull()) v_ = Object{};
    if (Value* existing = find(key)) return *existing = std::move(v);
    auto& obj = asObject();
    obj.emplace_back(std::string(key), std::move(v));
    return obj.back().second;
}

// A missing key is added with a null value, so even reading through this changes the object;
// find() does not.
Value& Value::operator[](std::string_view key) {
    if (Value* existing = find(key)) return *existing;
    return set(key, Value());
}

Value& Value::push(Value v) {
    if (isNull()) v_ = Array{};
    auto& arr = asArray();
    arr.push_back(std::move(v));
    return arr.back();
}

size_t Value::size() const {
    if (isArray()) return asArray().size();
    if (isObject()) return asObject().size();
    return 0;
}

std::string Value::getString(std::string_view key, std::string fallback) const {
    const Value* v = find(key);
    return v && v->isString() ? v->asString() : fallback;
}

// Floats count as numbers here, so a stored 2.9 comes back as 2.
int64_t Value::getInt(std::string_view key, int64_t fallback) const {
    const Value* v = find(key);
    return v && v->isNumber() ? v->asInt() : fallback;
}

double Value::getDouble(std::string_view key, double fallback) const {
    const Value* v = find(key);
    return v && v->isNumber() ? v->asDouble() : fallback;
}

bool Value::getBool(std::string_view key, bool fallback) const {
    const Value* v = find(key);
    return v && v->isBool() ? v->asBool() : fallback;
}

// Non-finite floats become null, since JSON has no text for them. Otherwise to_chars writes the
// shortest text that reads back as the same float, and parsing that text as a double avoids the
// extra digits of a direct widening.
Value floatValue(float f) {
    if (!std::isfinite(f)) return Value();
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    std::from_chars(buf, p, d);
    return Value(d);
}

const char* Value::kindName() const {
    switch (kind()) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "bool";
        case Kind::Int:
            return "integer";
        case Kind::Float:
            return "number";
        case Kind::String:
            return "string";
        case Kind::Array:
            return "array";
        case Kind::Object:
            return "object";
    }
    return "?";
}

}  // namespace engine
