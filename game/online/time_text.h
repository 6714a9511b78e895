#pragma once
// Reading the time endpoint's texts: a date "YYYY-MM-DD" as the number YYYYMMDD, and a time
// of day "H:M:S" as seconds since midnight.
#include <optional>
#include <string>

namespace game {

// The first three "-"-separated fields joined and read as a decimal number; blanks around
// the whole and a leading sign are accepted, anything else that is no digit is not.
std::optional<int> dateNumber(const std::string& date);

// "H:M:S" on a 24-hour clock (hours 0-23, minutes and seconds 0-59, plain decimal digits,
// leading zeros optional) as whole seconds.
std::optional<int> secondsOfDay(const std::string& time);

}  // namespace game
