#pragma once
// Reading the time endpoint's texts: the answer "date/time" in its pieces, a date
// "YYYY-MM-DD" as the number YYYYMMDD, and a time of day "H:M:S" as seconds since midnight.
#include <optional>
#include <string>
#include <vector>

namespace game {

// The pieces between the separators, empty ones included: "a//b" gives "a", "", "b", and ""
// gives one empty piece.
std::vector<std::string> splitAt(const std::string& s, char sep);

// The first three "-"-separated fields joined and read as a decimal number; blanks around
// the whole and a leading sign are accepted, anything else that is no digit is not.
std::optional<int> dateNumber(const std::string& date);

// "H:M:S" on a 24-hour clock (hours 0-23, minutes and seconds 0-59, plain decimal digits,
// leading zeros optional) as whole seconds.
std::optional<int> secondsOfDay(const std::string& time);

}  // namespace game
