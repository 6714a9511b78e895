/*
 * Checks request bodies and stops at the first mismatch by throwing an ApiError. Constructing a
 * Body settles the shape: an object that holds no unknown members. Each getter then checks the
 * type and limits of the one member it is asked for, so a member that no getter reads has had only
 * its name checked.
 */
#include "services/backend/api_checks.h"

#include "engine/core/json.h"
#include "engine/core/utf8.h"
#include "services/backend/backend_wire.h"

namespace services::backend {

bool hasControlCharacters(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
}

Body::Body(std::string_view text, std::initializer_list<const char*> allowed) {
    engine::JsonOptions options;
    options.maxDepth = 16;  // no call needs more; deeper bodies are refused early
    engine::JsonResult parsed = engine::parseJson(text, options);
    if (!parsed.ok())
        throw ApiError(400, wire::kInvalidRequest,
                       "the body is not valid JSON (" + parsed.describe() + ")");
    // Valid JSON such as a list or a bare number ends here. Trouble with the body as a whole has a
    // different code from trouble with its members, which goes through fail().
    if (!parsed.value.isObject())
        throw ApiError(400, wire::kInvalidRequest, "the body must be a JSON object");
    value_ = std::move(parsed.value);
    checkMembers(allowed);
}

Body::Body(const engine::Value& object, std::string where,
           std::initializer_list<const char*> allowed)
    : value_(object), where_(std::move(where)) {
    if (!value_.isObject()) fail("must be an object");
    checkMembers(allowed);
}

void Body::fail(const std::string& message) const {
    // With where_ set to "statistics[2]", a missing value reads "statistics[2]: 'value' is
    // missing".
    throw ApiError(400, wire::kInvalidParams, where_.empty() ? message : where_ + ": " + message);
}

void Body::checkMembers(std::initializer_list<const char*> allowed) const {
    // (A member given twice never gets here: the JSON reader keeps the last one.)
    for (const auto& [key, v] : value_.asObject()) {
        bool known = false;
        for (const char* a : allowed)
            if (key == a) known = true;
        if (!known) fail("unknown member '" + key + "'");
    }
}

std::string Body::id(const char* name, size_t maxBytes) const {
    const engine::Value* v = value_.find(name);
    // fail() does not return, so v can be dereferenced from the next line on.
    if (!v) fail(std::string("'") + name + "' is missing");
    if (!v->isString()) fail(std::string("'") + name + "' must be a string");
    const std::string& s = v->asString();
    // The limit counts bytes, not characters: three letters of two bytes each use up 6.
    if (s.empty() || s.size() > maxBytes)
        fail(std::string("'") + name + "' must be 1 to " + std::to_string(maxBytes) + " bytes");
    if (!engine::isValidUtf8(s) || hasControlCharacters(s))
        fail(std::string("'") + name + "' must be UTF-8 text without control characters");
    return s;
}

std::string Body::text(const char* name, size_t maxBytes, bool required) const {
    const engine::Value* v = value_.find(name);
    // An explicit null counts as absent here and in optionalInteger(), while id() and flag()
    // refuse it as the wrong type.
    if (!v || v->isNull()) {
        if (required) fail(std::string("'") + name + "' is missing");
        return {};
    }
    if (!v->isString()) fail(std::string("'") + name + "' must be a string");
    const std::string& s = v->asString();
    if (s.size() > maxBytes)
        fail(std::string("'") + name + "' is longer than " + std::to_string(maxBytes) + " bytes");
    if (!engine::isValidUtf8(s)) fail(std::string("'") + name + "' must be UTF-8 text");
    return s;
}

bool Body::flag(const char* name, bool fallback) const {
    const engine::Value* v = value_.find(name);
    if (!v) return fallback;
    if (!v->isBool()) fail(std::string("'") + name + "' must be true or false");
    return v->asBool();
}

int64_t Body::integer(const char* name, int64_t min, int64_t max) const {
    auto v = optionalInteger(name, min, max);
    // Null ends up here too, since optionalInteger() returns nothing for it.
    if (!v) fail(std::string("'") + name + "' is missing");
    return *v;
}

std::optional<int64_t> Body::optionalInteger(const char* name, int64_t min, int64_t max) const {
    const engine::Value* v = value_.find(name);
    if (!v || v->isNull()) return std::nullopt;
    // The type is tested first, so asInt() is called only on an integer. Both ends are included:
    // with 1 to 10, 10 passes and 11 fails.
    if (!v->isInt() || v->asInt() < min || v->asInt() > max)
        fail(std::string("'") + name + "' must be a whole number from " + std::to_string(min) +
             " to " + std::to_string(max));
    return v->asInt();
}

}  // namespace services::backend
