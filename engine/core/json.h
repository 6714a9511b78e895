#pragma once
// JSON text <-> Value. The writer is compact and byte-exact: members in order, no blanks,
// the short escapes for " \ \b \f \n \r \t, other control characters as lower-case \u00xx,
// every other character unchanged.
#include <string>
#include <string_view>

#include "engine/core/value.h"

namespace engine {

struct JsonOptions {
    bool allowComments = false;  // authored files may carry // and /* */ comments
    int maxDepth = 256;          // deeper nesting is refused instead of exhausting the stack
};

struct JsonResult {
    Value value;
    std::string error;  // empty on success
    int line = 0;       // where the error was found (1-based)
    int column = 0;
    bool ok() const { return error.empty(); }
    // "line L, column C: message"
    std::string describe() const;
};

JsonResult parseJson(std::string_view text, const JsonOptions& options = {});

std::string toJson(const Value& value);
std::string toJsonPretty(const Value& value, int indent = 2);
// Appends one JSON string literal (with quotes) to `out`.
void appendJsonString(std::string& out, std::string_view s);

}  // namespace engine
