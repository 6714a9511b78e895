/*
 * Reads the endpoint's texts strictly, giving nullopt for a date or time that doesn't fit.
 * dateNumber and secondsOfDay both cut their text with splitAt, then check characters and range
 * before a value leaves.
 */
#include "game/online/time_text.h"

#include <charconv>
#include <climits>

namespace game {

std::vector<std::string> splitAt(const std::string& s, char sep) {
    // Starting with one empty piece means the result is never empty, so callers may read the first
    // piece unchecked.
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == sep)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::optional<int> digitsOnly(const std::string& s, int max) {
    // Nine digits, at most 999999999, fit an int, so stoi below can't overflow and throw.
    if (s.empty() || s.size() > 9) return std::nullopt;
    for (char c : s)
        if (c < '0' || c > '9') return std::nullopt;
    int v = std::stoi(s);
    if (v > max) return std::nullopt;
    return v;
}

}  // namespace

std::optional<int> dateNumber(const std::string& date) {
    std::vector<std::string> fields = splitAt(date, '-');
    std::string joined;
    // "2020-05-14" becomes "20200514". Fields are joined without padding, so the numbers sort by
    // date only when months and days have two digits.
    for (size_t i = 0; i < fields.size() && i < 3; ++i)
        joined += fields[i];
    size_t b = 0, e = joined.size();
    while (b < e && isBlank(joined[b]))
        ++b;
    while (e > b && isBlank(joined[e - 1]))
        --e;
    std::string text = joined.substr(b, e - b);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        // from_chars accepts no leading '+', so the sign comes off first.
        text.erase(0, 1);
    }
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    long long v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    if (negative) v = -v;
    // Reading into a long long lets a number too big for an int be refused here instead of
    // wrapping.
    if (v > INT_MAX || v < INT_MIN) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<int> secondsOfDay(const std::string& time) {
    std::vector<std::string> fields = splitAt(time, ':');
    if (fields.size() != 3) return std::nullopt;
    auto h = digitsOnly(fields[0], 23);
    auto m = digitsOnly(fields[1], 59);
    auto s = digitsOnly(fields[2], 59);
    if (!h || !m || !s) return std::nullopt;
    // 13:05:09 gives 13 * 3600 + 5 * 60 + 9 = 47109.
    return *h * 3600 + *m * 60 + *s;
}

}  // namespace game
