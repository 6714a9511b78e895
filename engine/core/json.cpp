/*
 * Turns JSON text into a Value tree and back. parseJson makes a one-pass recursive-descent Parser
 * for each call: parseValue looks at the next character and hands over to the object, array,
 * string or number routine, and the containers call it again for nested values. The routines share
 * a read position and a first-error slot; once an error is set, the loops stop, the recursion
 * unwinds and run returns a null value with the error's place. Writing is a recursive walk that
 * appends to one string, with appendJsonString quoting both string values and member names.
 */
#include "engine/core/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/utf8.h"

namespace engine {

std::string JsonResult::describe() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + error;
}

namespace {

// A number too small for a double reads as zero, as every other JSON reader does; only one
// too large is an error. Its decimal magnitude is its leading digits' place plus the exponent.
bool underflows(std::string_view number) {
    // Place of the leading nonzero digit relative to the point: "12.5" gives 2 and "0.001" gives
    // -2. With the exponent added, 1e-400 comes to -399 and counts as too small, while 1e400 comes
    // to 401 and does not.
    long place = 0;
    bool seenDigit = false, afterPoint = false;
    size_t i = 0;
    for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
        char c = number[i];
        if (c == '.') {
            afterPoint = true;
        } else if (c >= '0' && c <= '9') {
            if (c != '0') seenDigit = true;
            if (!afterPoint && seenDigit) ++place;
            if (afterPoint && !seenDigit) --place;
        }
    }
    // With no nonzero digit the number is zero, whatever its exponent.
    if (!seenDigit) return true;
    long exponent = 0;
    bool negative = false;
    // The first ++i steps over the 'e'; without an exponent the loop body doesn't run.
    for (++i; i < number.size(); ++i) {
        if (number[i] == '-') negative = true;
        // Digits are dropped once the exponent reaches 100000, so a very long exponent can't
        // overflow the long.
        if (number[i] >= '0' && number[i] <= '9' && exponent < 100000)
            exponent = exponent * 10 + (number[i] - '0');
    }
    return place + (negative ? -exponent : exponent) < 0;
}

// Holds a view of the text and a reference to the options, so both must outlive the parser. An
// instance serves one run, as nothing resets its position or error.
class Parser {
  public:
    Parser(std::string_view text, const JsonOptions& opt) : s_(text), opt_(opt) {}

    JsonResult run() {
        JsonResult r;
        // Editors on some systems start UTF-8 files with a byte-order mark; it carries nothing.
        if (s_.starts_with("\xEF\xBB\xBF")) pos_ = lineStart_ = 3;
        skipSpace();
        if (!failed()) r.value = parseValue(0);
        if (!failed()) {
            skipSpace();
            if (!failed() && pos_ < s_.size()) fail("unexpected text after the value");
        }
        if (failed()) {
            // Drops whatever was built before the error, so a failed result never carries a
            // partial tree.
            r.value = Value();
            r.error = error_;
            r.line = errLine_;
            r.column = errCol_;
        }
        return r;
    }

  private:
    std::string_view s_;
    const JsonOptions& opt_;
    size_t pos_ = 0;
    int line_ = 1;
    // Offset of the current line's first byte, used to work out columns. It starts past a
    // byte-order mark, so the first visible character is still column 1.
    size_t lineStart_ = 0;
    // Doubles as the failure flag: empty means no error so far, so a message passed to fail must
    // not be empty.
    std::string error_;
    int errLine_ = 0, errCol_ = 0;

    bool failed() const { return !error_.empty(); }
    void fail(std::string msg) {
        // The first error wins. Callers further up may call fail again while unwinding, and that
        // must not hide the original cause or its position.
        if (failed()) return;
        error_ = std::move(msg);
        errLine_ = line_;
        // Columns start at 1 and count bytes, so a two-byte UTF-8 character moves the column on by
        // two.
        errCol_ = static_cast<int>(pos_ - lineStart_) + 1;
    }
    bool atEnd() const { return pos_ >= s_.size(); }
    // Returns NUL at the end, which lets callers compare without a bounds check. A NUL byte in the
    // text looks the same, so code that must tell them apart asks atEnd.
    char peek() const { return atEnd() ? '\0' : s_[pos_]; }
    // Must not be called at the end of the text. Going through here for anything that may be a
    // newline keeps the line and column right.
    void advance() {
        if (s_[pos_] == '\n') {
            ++line_;
            lineStart_ = pos_ + 1;
        }
        ++pos_;
    }

    void skipSpace() {
        while (!atEnd()) {
            char c = peek();
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                advance();
            } else if (c == '/' && opt_.allowComments && pos_ + 1 < s_.size()) {
                if (s_[pos_ + 1] == '/') {
                    // Stops in front of the newline, which the outer loop then consumes as
                    // ordinary space.
                    while (!atEnd() && peek() != '\n')
                        advance();
                } else if (s_[pos_ + 1] == '*') {
                    advance();
                    advance();
                    while (!atEnd() &&
                           !(peek() == '*' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '/'))
                        advance();
                    if (atEnd()) return fail("unterminated comment");
                    advance();
                    advance();
                } else {
                    // A lone slash is left in place for the caller to reject as an unexpected
                    // character.
                    return;
                }
            } else {
                return;
            }
        }
    }

    Value parseValue(int depth) {
        // Bounds the recursion and so the stack use. The outermost value has depth 0 and scalars
        // count too: with maxDepth 1, "[[]]" passes but "[[1]]" fails, as the 1 is at depth 2.
        if (depth > opt_.maxDepth) {
            fail("nesting too deep");
            return {};
        }
        // Taken before parsing, so an object or array reports the line it opens on, not the one it
        // closes on.
        int line = line_;
        Value v;
        if (atEnd()) {
            fail("unexpected end of text");
            return {};
        }
        char c = peek();
        if (c == '{')
            v = parseObject(depth);
        else if (c == '[')
            v = parseArray(depth);
        else if (c == '"')
            v = Value(parseString());
        else if (c == '-' || (c >= '0' && c <= '9'))
            v = parseNumber();
        else if (literal("true"))
            v = Value(true);
        else if (literal("false"))
            v = Value(false);
        else if (literal("null"))
            v = Value();
        else
            fail(std::string("unexpected character '") + c + "'");
        v.setLine(line);
        return v;
    }

    // Consumes the word only on a full match, so a failed try leaves the position unchanged for
    // the next one. What follows isn't checked here: "truex" yields true, and the caller then
    // stops at the x.
    bool literal(std::string_view word) {
        if (s_.substr(pos_, word.size()) != word) return false;
        for (size_t i = 0; i < word.size(); ++i)
            advance();
        return true;
    }

    Value parseObject(int depth) {
        advance();  // {
        Object obj;
        skipSpace();
        if (peek() == '}') {
            advance();
            return Value(std::move(obj));
        }
        while (!failed()) {
            skipSpace();
            // Also rejects a trailing comma: in {"a":1,} the loop comes round to '}' where a name
            // must start.
            if (peek() != '"') {
                fail("expected a member name in double quotes");
                break;
            }
            std::string key = parseString();
            skipSpace();
            if (failed()) break;
            if (peek() != ':') {
                fail("expected ':' after member name");
                break;
            }
            advance();
            skipSpace();
            Value v = parseValue(depth + 1);
            if (failed()) break;
            // A repeated member name replaces the earlier value, keeping its place.
            bool replaced = false;
            // A linear search for each member, so the time for one object grows with the square of
            // its member count.
            for (auto& [k, old] : obj)
                if (k == key) {
                    old = std::move(v);
                    replaced = true;
                    break;
                }
            if (!replaced) obj.emplace_back(std::move(key), std::move(v));
            skipSpace();
            if (peek() == ',') {
                advance();
                continue;
            }
            if (peek() == '}') {
                advance();
                break;
            }
            // If skipSpace has already failed on an unterminated comment, this call changes
            // nothing and the loop ends.
            fail(atEnd() ? "unexpected end of text in object" : "expected ',' or '}' in object");
        }
        return Value(std::move(obj));
    }

    Value parseArray(int depth) {
        advance();  // [
        Array arr;
        skipSpace();
        if (peek() == ']') {
            advance();
            return Value(std::move(arr));
        }
        while (!failed()) {
            skipSpace();
            // After a trailing comma, parseValue meets the ']' and fails, so "[1,]" is an error as
            // well.
            arr.push_back(parseValue(depth + 1));
            if (failed()) break;
            skipSpace();
            if (peek() == ',') {
                advance();
                continue;
            }
            if (peek() == ']') {
                advance();
                break;
            }
            fail(atEnd() ? "unexpected end of text in array" : "expected ',' or ']' in array");
        }
        return Value(std::move(arr));
    }

    // Reads exactly four hex digits, most significant first: "00e9" gives 14 * 16 + 9 = 233. On
    // false, the digits before the bad character have been consumed.
    bool hex4(uint32_t& out) {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            if (atEnd()) return false;
            char c = peek();
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return false;
            out = out * 16 + static_cast<uint32_t>(d);
            advance();
        }
        return true;
    }

    // Validates one UTF-8 sequence starting at pos_ and copies it.
    bool copyUtf8(std::string& out) {
        size_t len = decodeUtf8At(s_, pos_).length;
        if (len == 0) return false;
        out.append(s_.substr(pos_, len));
        // Can skip advance because no newline gets here: parseString rejects control characters
        // before it copies.
        pos_ += len;
        return true;
    }

    std::string parseString() {
        advance();  // opening quote
        std::string out;
        while (!failed()) {
            if (atEnd()) {
                fail("unterminated string");
                break;
            }
            char c = peek();
            if (c == '"') {
                advance();
                break;
            }
            // The cast matters where char is signed: bytes from 0x80 up would be negative and be
            // taken for control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                fail("control character in string");
                break;
            }
            if (c != '\\') {
                if (!copyUtf8(out)) fail("invalid UTF-8 in string");
                continue;
            }
            advance();
            if (atEnd()) {
                fail("unterminated escape");
                break;
            }
            char e = peek();
            advance();
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    uint32_t cp;
                    if (!hex4(cp)) {
                        fail("bad \\u escape");
                        // Leaves only the switch; the outer loop then ends because fail has set
                        // the error.
                        break;
                    }
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        uint32_t lo;
                        // The order matters: lo is set by hex4, so the range tests must come after
                        // it.
                        if (!literal("\\u") || !hex4(lo) || lo < 0xDC00 || lo > 0xDFFF) {
                            fail("unpaired surrogate in \\u escape");
                            break;
                        }
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        fail("unpaired surrogate in \\u escape");
                        break;
                    }
                    appendUtf8(out, cp);
                    break;
                }
                default:
                    fail(std::string("unknown escape '\\") + e + "'");
            }
        }
        return out;
    }

    Value parseNumber() {
        size_t start = pos_;
        bool isFloat = false;
        if (peek() == '-') advance();
        // A leading zero stands alone. "01" parses as 0, and the caller then fails on the 1.
        if (peek() == '0') {
            advance();
        } else if (peek() >= '1' && peek() <= '9') {
            while (peek() >= '0' && peek() <= '9')
                advance();
        } else {
            fail("bad number");
            return {};
        }
        if (peek() == '.') {
            // A point or an exponent makes the value a float even when it is whole, so 1.0 and 1e2
            // don't become integers.
            isFloat = true;
            advance();
            if (!(peek() >= '0' && peek() <= '9')) {
                fail("bad number: digits expected after '.'");
                return {};
            }
            while (peek() >= '0' && peek() <= '9')
                advance();
        }
        if (peek() == 'e' || peek() == 'E') {
            isFloat = true;
            advance();
            if (peek() == '+' || peek() == '-') advance();
            if (!(peek() >= '0' && peek() <= '9')) {
                fail("bad number: digits expected in exponent");
                return {};
            }
            while (peek() >= '0' && peek() <= '9')
                advance();
        }
        std::string_view text = s_.substr(start, pos_ - start);
        // Whole numbers stay exact as long as they fit in 64 signed bits. 9223372036854775808 is
        // one too large, so it falls through and is read as a double, which may round.
        if (!isFloat) {
            int64_t i = 0;
            auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
            if (ec == std::errc() && p == text.data() + text.size()) return Value(i);
        }
        double d = 0;
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
        // from_chars reports too large and too small with the same error code and leaves d
        // untouched, so the text itself has to decide between them. The sign is kept, giving -0.0
        // for a tiny negative number.
        if (ec == std::errc::result_out_of_range && underflows(text))
            return Value(text.starts_with('-') ? -0.0 : 0.0);
        if (ec != std::errc() || p != text.data() + text.size()) {
            fail("number out of range");
            return {};
        }
        return Value(d);
    }
};

void appendNumber(std::string& out, double d) {
    if (!std::isfinite(d)) {
        out += "null";  // JSON has no infinities
        return;
    }
    char buf[32];
    // Without a format or precision, to_chars writes the shortest text that reads back as the same
    // double, which fits well within 32 bytes. A whole value such as 3.0 comes out as "3", so
    // parsing it again gives an integer.
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, d);
    out.append(buf, p);
}

// Writes the value at the current position; the caller has already placed any line break and
// indentation before it. depth is the nesting level of v, so its elements go at depth + 1 and its
// closing bracket at depth.
void write(std::string& out, const Value& v, int indent, int depth) {
    auto newline = [&](int d) {
        // An indent of zero or less selects the compact form, with no line breaks at all.
        if (indent <= 0) return;
        out += '\n';
        out.append(static_cast<size_t>(indent * d), ' ');
    };
    switch (v.kind()) {
        case Value::Kind::Null:
            out += "null";
            break;
        case Value::Kind::Bool:
            out += v.asBool() ? "true" : "false";
            break;
        case Value::Kind::Int:
            out += std::to_string(v.asInt());
            break;
        case Value::Kind::Float:
            appendNumber(out, v.asDouble());
            break;
        case Value::Kind::String:
            appendJsonString(out, v.asString());
            break;
        case Value::Kind::Array: {
            out += '[';
            const auto& a = v.asArray();
            for (size_t i = 0; i < a.size(); ++i) {
                if (i) out += ',';
                newline(depth + 1);
                write(out, a[i], indent, depth + 1);
            }
            // Skipped for an empty array, which therefore stays "[]" even in the indented form.
            if (!a.empty()) newline(depth);
            out += ']';
            break;
        }
        case Value::Kind::Object: {
            out += '{';
            const auto& o = v.asObject();
            for (size_t i = 0; i < o.size(); ++i) {
                if (i) out += ',';
                newline(depth + 1);
                appendJsonString(out, o[i].first);
                out += indent > 0 ? ": " : ":";
                write(out, o[i].second, indent, depth + 1);
            }
            if (!o.empty()) newline(depth);
            out += '}';
            break;
        }
    }
}

}  // namespace

JsonResult parseJson(std::string_view text, const JsonOptions& options) {
    return Parser(text, options).run();
}

void appendJsonString(std::string& out, std::string_view s) {
    out += '"';
    // No step in the loop header, because a UTF-8 sequence moves i by its full length while other
    // cases move it by one byte.
    for (size_t i = 0; i < s.size();) {
        char c = s[i];
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(c));
                    out += buf;
                } else if (size_t len = decodeUtf8At(s, i).length; len > 0) {
                    out.append(s.substr(i, len));
                    i += len;
                    // Skips the ++i below, since i already stands after the sequence.
                    continue;
                } else {
                    out += "\xEF\xBF\xBD";  // not UTF-8: the replacement character
                }
        }
        // Invalid input also advances by a single byte, so the next byte is tried as the start of
        // a new sequence.
        ++i;
    }
    out += '"';
}

std::string toJson(const Value& value) {
    std::string out;
    write(out, value, 0, 0);
    return out;
}

std::string toJsonPretty(const Value& value, int indent) {
    std::string out;
    write(out, value, indent, 0);
    return out;
}

}  // namespace engine
