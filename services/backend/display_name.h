#pragma once
// What a display name may be: shown to every player on the leaderboard, so nothing in it
// may hide, reorder or fake other text.
#include <optional>
#include <string>
#include <string_view>

namespace services::backend {

// The name as it is kept: white space at either end trimmed. Nothing, with `why` set, when
// it is not valid UTF-8, is empty or only spaces, is longer than `maxCodePoints` once
// trimmed, or holds a control character (C0, DEL, C1), a bidirectional override, embedding,
// isolate or mark, a zero-width or other invisible formatting character, or a line or
// paragraph separator.
std::optional<std::string> cleanDisplayName(std::string_view name, size_t maxCodePoints,
                                            std::string& why);

}  // namespace services::backend
