/*
 * Reads the PROXY protocol header at the front of a connection's bytes and gives the client's
 * source address and the header's length. The opening bytes pick the binary version 2 or the text
 * version 1 reader. A default ProxyHeader comes back while the bytes could still grow into a
 * header. Nothing is kept between calls, so each call needs the bytes from the very first one on.
 */
#include "services/backend/proxy_header.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

namespace services::backend {

namespace {

// The length is given because the signature holds a NUL as its fifth byte; measured as a C string
// it would end after four.
constexpr std::string_view kV2Signature("\r\n\r\n\0\r\nQUIT\n", 12);
constexpr std::string_view kV1Start = "PROXY ";
// A header longer than this is not one a proxy of ours sends (v1 allows 107 bytes; v2's
// extensions are small): refused rather than buffered.
constexpr size_t kMaxV2Bytes = 16 + 2048;
constexpr size_t kMaxV1Bytes = 107;

ProxyHeader invalid(std::string why) {
    ProxyHeader h;
    h.state = ProxyHeader::State::Invalid;
    h.why = std::move(why);
    return h;
}

// An empty source is a valid result: the header was well formed but named no client address. Bytes
// past `length` belong to the connection's own data.
ProxyHeader done(size_t length, std::string source) {
    ProxyHeader h;
    h.state = ProxyHeader::State::Done;
    h.length = length;
    h.source = std::move(source);
    return h;
}

// The bytes so far are a beginning of `prefix` (or all of it and more).
bool startsLike(std::string_view bytes, std::string_view prefix) {
    size_t n = std::min(bytes.size(), prefix.size());
    return bytes.substr(0, n) == prefix.substr(0, n);
}

std::string addressText(int family, const void* raw) {
    char text[INET6_ADDRSTRLEN] = {};
    if (family == AF_INET6) {
        const auto* b = static_cast<const uint8_t*>(raw);
        in6_addr a{};
        std::copy(b, b + 16, a.s6_addr);
        // A mapped IPv4 client is the same client as a plain IPv4 one.
        if (IN6_IS_ADDR_V4MAPPED(&a)) return addressText(AF_INET, b + 12);
    }
    inet_ntop(family, raw, text, sizeof text);
    return text;
}

ProxyHeader readV2(std::string_view bytes) {
    if (bytes.size() < 16) return {};
    auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    uint8_t versionCommand = byte(12), familyTransport = byte(13);
    // The length field is big-endian and leaves out the 16 fixed bytes: 0x00 0x0C means 12 more,
    // so 28 in all. The limit is checked before waiting for the body, so an oversized claim is
    // refused at once.
    size_t length = 16 + (size_t{byte(14)} << 8 | byte(15));
    if (versionCommand >> 4 != 2) return invalid("not version 2");
    if (length > kMaxV2Bytes) return invalid("too long");
    if (bytes.size() < length) return {};
    int command = versionCommand & 0x0F;
    if (command == 0) return done(length, {});  // LOCAL: the proxy speaking for itself
    if (command != 1) return invalid("unknown command");
    int family = familyTransport >> 4, transport = familyTransport & 0x0F;
    if (transport == 2) return invalid("not a stream connection");
    size_t body = length - 16;
    const char* addresses = bytes.data() + 16;
    // The body starts with the source address, then the destination and two 2-byte ports: 4+4+2+2
    // = 12 here, 16+16+2+2 = 36 for IPv6. Extensions after them are skipped, as `length` covers
    // them.
    if (family == 1) {
        if (body < 12) return invalid("IPv4 addresses cut short");
        return done(length, addressText(AF_INET, addresses));
    }
    if (family == 2) {
        if (body < 36) return invalid("IPv6 addresses cut short");
        return done(length, addressText(AF_INET6, addresses));
    }
    if (family == 0 || family == 3) return done(length, {});  // no IP address to give
    return invalid("unknown address family");
}

// Takes plain decimal digits only: "0" and "443" pass; "", "+80", "080", "80x" and "65536" don't.
bool readPort(std::string_view text) {
    unsigned port = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    return !text.empty() && ec == std::errc() && p == text.data() + text.size() && port <= 65535 &&
           (text.size() == 1 || text[0] != '0');
}

ProxyHeader readV1(std::string_view bytes) {
    size_t end = bytes.find("\r\n");
    if (end == std::string_view::npos)
        return bytes.size() >= kMaxV1Bytes ? invalid("text header too long") : ProxyHeader{};
    if (end + 2 > kMaxV1Bytes) return invalid("text header too long");
    // Can't underflow: the bytes begin with "PROXY ", which holds no line end, so `end` is at
    // least 6.
    std::string_view line = bytes.substr(kV1Start.size(), end - kV1Start.size());
    std::vector<std::string_view> words;
    // Two spaces in a row give an empty word, which the checks below refuse.
    while (!line.empty()) {
        size_t space = line.find(' ');
        words.push_back(line.substr(0, space));
        line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    }
    if (!words.empty() && words[0] == "UNKNOWN") return done(end + 2, {});
    if (words.size() != 5 || (words[0] != "TCP4" && words[0] != "TCP6"))
        return invalid("text header malformed");
    int family = words[0] == "TCP4" ? AF_INET : AF_INET6;
    unsigned char raw[16];
    std::string source(words[1]), destination(words[2]);
    if (inet_pton(family, source.c_str(), raw) != 1 ||
        inet_pton(family, destination.c_str(), raw) != 1 || !readPort(words[3]) ||
        !readPort(words[4]))
        return invalid("text header malformed");
    // `raw` holds the destination after the checks above, so the source is parsed again.
    inet_pton(family, source.c_str(), raw);
    return done(end + 2, addressText(family, raw));
}

}  // namespace

ProxyHeader readProxyHeader(std::string_view bytes) {
    if (bytes.empty()) return {};
    // The two beginnings differ in their first byte, so a single byte settles which reader
    // applies.
    if (startsLike(bytes, kV2Signature))
        return bytes.size() < kV2Signature.size() ? ProxyHeader{} : readV2(bytes);
    if (startsLike(bytes, kV1Start))
        return bytes.size() < kV1Start.size() ? ProxyHeader{} : readV1(bytes);
    return invalid("no PROXY header");
}

}  // namespace services::backend
