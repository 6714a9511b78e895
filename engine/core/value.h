#pragma once
// A JSON-shaped value: what scene files, the player's record and the driver speak.
// Objects keep their member order, and every value remembers the line it was read from.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class Value;
using Array = std::vector<Value>;
using Member = std::pair<std::string, Value>;
using Object = std::vector<Member>;

class Value {
  public:
    enum class Kind { Null, Bool, Int, Float, String, Array, Object };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<int64_t>(i)) {}
    Value(int64_t i) : v_(i) {}
    Value(unsigned i) : v_(static_cast<int64_t>(i)) {}
    Value(size_t i) : v_(static_cast<int64_t>(i)) {}
    Value(float f) : v_(static_cast<double>(f)) {}
    Value(double d) : v_(d) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(Array a) : v_(std::move(a)) {}
    Value(Object o) : v_(std::move(o)) {}

    static Value array() { return Value(Array{}); }
    static Value object() { return Value(Object{}); }

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isInt() const { return kind() == Kind::Int; }
    bool isNumber() const { return kind() == Kind::Int || kind() == Kind::Float; }
    bool isString() const { return kind() == Kind::String; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isObject() const { return kind() == Kind::Object; }

    bool asBool() const { return std::get<bool>(v_); }
    int64_t asInt() const;  // floats are truncated
    double asDouble() const;
    const std::string& asString() const { return std::get<std::string>(v_); }
    const Array& asArray() const { return std::get<Array>(v_); }
    Array& asArray() { return std::get<Array>(v_); }
    const Object& asObject() const { return std::get<Object>(v_); }
    Object& asObject() { return std::get<Object>(v_); }

    // Object access. find() returns null when the member is absent or this is no object.
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    bool has(std::string_view key) const { return find(key) != nullptr; }
    // Sets (or appends) a member; turns a null value into an object first.
    Value& set(std::string_view key, Value v);
    Value& operator[](std::string_view key);
    // Array append; turns a null value into an array first.
    Value& push(Value v);
    size_t size() const;

    // Convenience readers with a fallback for absent or mistyped members.
    std::string getString(std::string_view key, std::string fallback = {}) const;
    int64_t getInt(std::string_view key, int64_t fallback = 0) const;
    double getDouble(std::string_view key, double fallback = 0) const;
    bool getBool(std::string_view key, bool fallback = false) const;

    int line() const { return line_; }
    void setLine(int l) { line_ = l; }

    bool operator==(const Value& o) const { return v_ == o.v_; }
    const char* kindName() const;

  private:
    std::variant<std::nullptr_t, bool, int64_t, double, std::string, Array, Object> v_;
    int line_ = 0;
};

// A float as the double with the same shortest decimal text (0.3f reads 0.3, not
// 0.30000001192092896), for values shown to people and scripts.
Value floatValue(float f);

}  // namespace engine
