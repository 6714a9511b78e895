#pragma once
// Reading a request body strictly: it must be one JSON object whose members are all known,
// each of the right type and size. Anything else is an ApiError with a clear message.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/value.h"

namespace services::backend {

struct ApiError : std::runtime_error {
    ApiError(int status, std::string code, const std::string& message)
        : std::runtime_error(message), status(status), code(std::move(code)) {}
    int status;
    std::string code;
    int64_t retryAfterSeconds = 0;  // for a rate limit: when to come back
};

bool hasControlCharacters(std::string_view s);

class Body {
  public:
    // Parses the text; an ApiError when it is no JSON object or names a member not in
    // `allowed`.
    Body(std::string_view text, std::initializer_list<const char*> allowed);
    explicit Body(const engine::Value& object, std::string where,
                  std::initializer_list<const char*> allowed);

    // A name or identifier: 1..maxBytes bytes of UTF-8 without control characters.
    std::string id(const char* name, size_t maxBytes) const;
    // UTF-8 text of up to maxBytes bytes, control characters allowed; "" when absent and
    // not required.
    std::string text(const char* name, size_t maxBytes, bool required = true) const;
    bool flag(const char* name, bool fallback) const;
    int64_t integer(const char* name, int64_t min, int64_t max) const;
    std::optional<int64_t> optionalInteger(const char* name, int64_t min, int64_t max) const;
    const engine::Value* member(const char* name) const { return value_.find(name); }
    const engine::Value& value() const { return value_; }

    [[noreturn]] void fail(const std::string& message) const;

  private:
    void checkMembers(std::initializer_list<const char*> allowed) const;
    engine::Value value_;
    std::string where_;  // "" for the body itself, "statistics[2]" for a nested object
};

}  // namespace services::backend
