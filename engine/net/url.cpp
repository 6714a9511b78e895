/*
 * Splits an absolute http or https address into scheme, host, port and request target, and joins
 * the first three back into an origin. Parsing checks the scheme, then looks for blanks, then
 * separates the authority from the target and takes the host and port from the authority. The
 * first problem ends it with a message in `error`; a successful parse leaves `error` as it was.
 */
#include "engine/net/url.h"

#include <charconv>

namespace engine {

std::string Url::origin() const {
    bool v6 = host.find(':') != std::string::npos;
    return scheme + "://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::optional<Url> parseUrl(const std::string& text, std::string& error) {
    Url u;
    size_t sep = text.find("://");
    if (sep == std::string::npos) {
        error = "'" + text + "' is not an http:// or https:// address";
        return std::nullopt;
    }
    u.scheme = text.substr(0, sep);
    if (u.scheme != "http" && u.scheme != "https") {
        error = "unsupported scheme '" + u.scheme + "' (only http and https)";
        return std::nullopt;
    }
    for (char c : text)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
            error = "the address holds blanks or control characters";
            return std::nullopt;
        }
    size_t hostStart = sep + 3;
    size_t pathStart = text.find_first_of("/?#", hostStart);
    std::string authority = text.substr(
        hostStart, pathStart == std::string::npos ? std::string::npos : pathStart - hostStart);
    u.target = pathStart == std::string::npos ? "/" : text.substr(pathStart);
    if (size_t hash = u.target.find('#'); hash != std::string::npos) u.target.erase(hash);
    if (u.target.empty() || u.target[0] != '/') u.target = "/" + u.target;
    if (authority.find('@') != std::string::npos) {
        error = "addresses with a user name or password are not accepted";
        return std::nullopt;
    }
    std::string portText;
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        if (close == std::string::npos) {
            error = "unclosed '[' in the host";
            return std::nullopt;
        }
        u.host = authority.substr(1, close - 1);
        std::string rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':') {
                error = "unexpected text after the host";
                return std::nullopt;
            }
            portText = rest.substr(1);
        }
    } else {
        size_t colon = authority.rfind(':');
        u.host = authority.substr(0, colon);
        if (colon != std::string::npos) portText = authority.substr(colon + 1);
    }
    if (u.host.empty()) {
        error = "the address names no host";
        return std::nullopt;
    }
    u.port = u.scheme == "https" ? 443 : 80;
    if (!portText.empty()) {
        int port = 0;
        // The number must use up the whole text: for 80x the parse stops at the x, short of the
        // end, and the port is refused. A value too big for an int is reported through `ec`.
        auto [p, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        if (ec != std::errc() || p != portText.data() + portText.size() || port < 1 ||
            port > 65535) {
            error = "bad port '" + portText + "'";
            return std::nullopt;
        }
        u.port = port;
    }
    return u;
}

}  // namespace engine
