/*
 * Parses HTTP/1.x requests step by step from a buffer that the caller owns and refills. feed()
 * drives a state machine held in phase_: readHead() waits for the whole head, checks it and picks
 * the body's framing, then the body is taken either by counted bytes in feed() itself or by
 * readChunked(). Consumed bytes are erased from the front of the buffer, so what follows a
 * finished request stays there for the next one. Any broken rule goes through fail(), whose status
 * blocks further feeding. take() moves the finished request out and readies the reader for
 * another.
 */
#include "services/backend/http_request_reader.h"

#include <algorithm>
#include <cctype>

namespace services::backend {

namespace {

constexpr size_t kMaxChunkLine = 1024;  // a size in hex and its extensions

std::string lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values, which a plain char above 0x7f can be, hence
    // the cast to unsigned char.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Accepts visible ASCII without HTTP's separators; blanks, control characters, bytes from 0x7f up
// and the empty string fail. readHead() holds both the method and the header names to this.
bool isToken(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f ||
            std::string_view("()<>@,;:\\\"/[]?={}").find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

// A decimal length, or nothing when the text is not one (or absurdly long).
bool readLength(std::string_view s, size_t& out) {
    // Eighteen digits stay below 10^18, so the sum in the loop can't overflow a 64-bit size_t. A
    // sign, blank or comma fails the digit test, so "5, 5" is refused.
    if (s.empty() || s.size() > 18) return false;
    out = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + static_cast<size_t>(c - '0');
    }
    return true;
}

}  // namespace

const std::string& HttpRequest::header(std::string_view name) const {
    static const std::string none;
    for (const auto& [n, v] : headers)
        if (n == name) return v;
    return none;
}

// Returns Failed so that callers can write "return fail(...)". phase_ stays where it was; the
// nonzero status_ is what stops the reader.
HttpRequestReader::State HttpRequestReader::fail(int status, std::string reason) {
    status_ = status;
    reason_ = std::move(reason);
    return State::Failed;
}

HttpRequestReader::State HttpRequestReader::feed(std::string& input) {
    // A failure is final for this reader: take() doesn't clear status_.
    if (status_) return State::Failed;
    // Until take() is called, further bytes are left in input, so a request sent right behind this
    // one isn't mixed into it.
    if (phase_ == Phase::Done) return State::Ready;
    if (!input.empty()) started_ = true;
    if (phase_ == Phase::Head) {
        State s = readHead(input);
        if (s != State::Ready) return s;
    }
    if (phase_ == Phase::Body) {
        // Takes no more than the declared length: with 10 bytes left and 25 in the buffer, 10 move
        // to the body and 15 stay.
        size_t n = std::min(bodyLeft_, input.size());
        request_.body.append(input, 0, n);
        input.erase(0, n);
        bodyLeft_ -= n;
        if (bodyLeft_ > 0) return State::NeedMore;
        phase_ = Phase::Done;
        return State::Ready;
    }
    // Also reached when the head announced no body: phase_ is then Done and the call returns Ready
    // at once.
    return readChunked(input);
}

HttpRequestReader::State HttpRequestReader::readHead(std::string& input) {
    // Blank lines before a request are allowed (and skipped).
    size_t lead = 0;
    while (lead + 1 < input.size() && input[lead] == '\r' && input[lead + 1] == '\n')
        lead += 2;
    if (lead) input.erase(0, lead);
    size_t end = input.find("\r\n\r\n");
    // Without the closing blank line the head stays in input and is searched again on the next
    // call. The size check keeps a client that never ends its head from growing the buffer without
    // bound.
    if (end == std::string::npos) {
        if (input.size() > limits_.maxHeadBytes)
            return fail(431, "the request's head is larger than " +
                                 std::to_string(limits_.maxHeadBytes) + " bytes");
        return State::NeedMore;
    }
    if (end + 4 > limits_.maxHeadBytes)
        return fail(431, "the request's head is larger than " +
                             std::to_string(limits_.maxHeadBytes) + " bytes");
    std::string_view head(input.data(), end);
    size_t lineEnd = head.find("\r\n");
    std::string_view line = head.substr(0, lineEnd);
    size_t sp1 = line.find(' ');
    // The line must hold exactly two spaces: "GET /a HTTP/1.1" passes, a blank inside the target
    // does not.
    size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    if (sp2 == std::string_view::npos || line.find(' ', sp2 + 1) != std::string_view::npos)
        return fail(400, "the request line is not 'METHOD TARGET VERSION'");
    HttpRequest& r = request_;
    r.method = std::string(line.substr(0, sp1));
    r.target = std::string(line.substr(sp1 + 1, sp2 - sp1 - 1));
    std::string_view version = line.substr(sp2 + 1);
    if (!isToken(r.method)) return fail(400, "the method is not a token");
    if (r.target.empty() || r.target[0] != '/') return fail(400, "the target is not a path");
    for (char c : r.target)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return fail(400, "the target holds blanks or control characters");
    if (version != "HTTP/1.1" && version != "HTTP/1.0")
        return fail(505, "only HTTP/1.0 and HTTP/1.1 are served");
    r.path = r.target.substr(0, r.target.find('?'));

    size_t pos = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
        size_t next = head.find("\r\n", pos);
        if (next == std::string_view::npos) next = head.size();
        std::string_view h = head.substr(pos, next - pos);
        // After the last line this lands past head.size(), which ends the loop.
        pos = next + 2;
        size_t colon = h.find(':');
        // A folded line, or a blank before the colon, could be read two ways: refused.
        if (colon == std::string_view::npos || !isToken(h.substr(0, colon)))
            return fail(400, "a header line is not 'Name: value'");
        // Checked before adding, so exactly maxHeaders fit; a repeated name counts each time.
        if (r.headers.size() >= limits_.maxHeaders)
            return fail(431, "more than " + std::to_string(limits_.maxHeaders) + " headers");
        std::string_view value = trim(h.substr(colon + 1));
        for (char c : value)
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f)
                return fail(400, "a header value holds control characters");
        r.headers.emplace_back(lower(h.substr(0, colon)), std::string(value));
    }
    input.erase(0, end + 4);

    bool lengthGiven = false;
    size_t length = 0;
    bool chunked = false;
    for (const auto& [name, value] : r.headers) {
        if (name == "content-length") {
            size_t n = 0;
            // Repeated lengths pass when they are equal: 5 and 5 are accepted, 5 and 6 are not.
            if (!readLength(value, n) || (lengthGiven && n != length))
                return fail(400, "the Content-Length is not one whole number");
            lengthGiven = true;
            length = n;
        } else if (name == "transfer-encoding") {
            // The value must be this one word, in any case; "gzip, chunked" or a second such
            // header is answered with 501.
            if (lower(value) != "chunked" || chunked)
                return fail(501, "only the chunked transfer coding is understood");
            chunked = true;
        } else if (name == "connection") {
            std::string v = lower(value);
            if (v.find("close") != std::string::npos) r.keepAlive = false;
        } else if (name == "expect") {
            if (lower(value) != "100-continue") return fail(417, "only 100-continue is expected");
            r.expectsContinue = true;
        }
    }
    if (version == "HTTP/1.0" && lower(r.header("connection")) != "keep-alive") r.keepAlive = false;
    // Both at once is how requests are smuggled past proxies.
    if (chunked && lengthGiven) return fail(400, "both a Content-Length and chunks");
    // Refused on the declared figure, before a body byte is taken or memory reserved.
    if (lengthGiven && length > limits_.maxBodyBytes)
        return fail(413,
                    "the body is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes");
    if (chunked) {
        phase_ = Phase::ChunkSize;
    } else if (length > 0) {
        phase_ = Phase::Body;
        bodyLeft_ = length;
        request_.body.reserve(length);
    } else {
        phase_ = Phase::Done;
    }
    return State::Ready;
}

// Runs from phase to phase until the buffer runs short, the request ends or a rule is broken. Its
// place is kept in phase_, chunkLeft_ and trailerBytes_, so the input may be split between calls
// at any byte. For 3 CRLF abc CRLF 0 CRLF CRLF it goes through ChunkSize, ChunkData, ChunkEnd,
// ChunkSize and Trailer to Done, and the body is "abc".
HttpRequestReader::State HttpRequestReader::readChunked(std::string& input) {
    for (;;) {
        switch (phase_) {
            case Phase::ChunkSize: {
                size_t eol = input.find("\r\n");
                if (eol == std::string::npos) {
                    if (input.size() > kMaxChunkLine)
                        return fail(400, "a chunk size line is too long");
                    return State::NeedMore;
                }
                if (eol > kMaxChunkLine) return fail(400, "a chunk size line is too long");
                std::string_view line(input.data(), eol);
                line = line.substr(0, line.find(';'));
                line = trim(line);
                // Fifteen hex digits are at most 60 bits, so size can't overflow a 64-bit size_t.
                // Longer text is refused even when it is only leading zeros.
                if (line.empty() || line.size() > 15) return fail(400, "a chunk size is not hex");
                size_t size = 0;
                for (char c : line) {
                    int d = std::isxdigit(static_cast<unsigned char>(c))
                                ? (std::isdigit(static_cast<unsigned char>(c))
                                       ? c - '0'
                                       : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10)
                                : -1;
                    if (d < 0) return fail(400, "a chunk size is not hex");
                    // "1a" gives 1, then 1 * 16 + 10 = 26.
                    size = size * 16 + static_cast<size_t>(d);
                }
                input.erase(0, eol + 2);
                // Comparing with the room left avoids an overflowing sum. The subtraction can't
                // wrap, because this check has kept the body within the limit for every earlier
                // chunk.
                if (size > limits_.maxBodyBytes - request_.body.size())
                    return fail(413, "the body is larger than " +
                                         std::to_string(limits_.maxBodyBytes) + " bytes");
                chunkLeft_ = size;
                phase_ = size == 0 ? Phase::Trailer : Phase::ChunkData;
                break;
            }
            case Phase::ChunkData: {
                size_t n = std::min(chunkLeft_, input.size());
                request_.body.append(input, 0, n);
                input.erase(0, n);
                chunkLeft_ -= n;
                if (chunkLeft_ > 0) return State::NeedMore;
                phase_ = Phase::ChunkEnd;
                break;
            }
            case Phase::ChunkEnd:
                if (input.size() < 2) return State::NeedMore;
                if (input.compare(0, 2, "\r\n") != 0)
                    return fail(400, "a chunk does not end in CRLF");
                input.erase(0, 2);
                phase_ = Phase::ChunkSize;
                break;
            case Phase::Trailer: {
                // Trailer fields are read and dropped; they count against the head's limit.
                size_t eol = input.find("\r\n");
                if (eol == std::string::npos) {
                    // Counts the unfinished line together with the lines already dropped, so the
                    // limit holds for the whole trailer and not for each line alone.
                    if (trailerBytes_ + input.size() > limits_.maxHeadBytes)
                        return fail(431, "the trailer is too large");
                    return State::NeedMore;
                }
                trailerBytes_ += eol + 2;
                if (trailerBytes_ > limits_.maxHeadBytes)
                    return fail(431, "the trailer is too large");
                input.erase(0, eol + 2);
                if (eol == 0) {
                    phase_ = Phase::Done;
                    return State::Ready;
                }
                break;
            }
            default:
                return State::Ready;
        }
    }
}

HttpRequest HttpRequestReader::take() {
    HttpRequest r = std::move(request_);
    // A moved-from request has unspecified strings and keeps its old flags, so a new one with the
    // defaults replaces it.
    request_ = HttpRequest();
    phase_ = Phase::Head;
    bodyLeft_ = chunkLeft_ = trailerBytes_ = 0;
    started_ = false;
    return r;
}

}  // namespace services::backend
