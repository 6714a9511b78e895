#pragma once
// Splitting an http(s) address into what a connection needs.
#include <optional>
#include <string>

namespace engine {

struct Url {
    std::string scheme;  // "http" or "https"
    std::string host;    // without brackets for IPv6 literals
    int port = 0;        // the scheme's default when the address names none
    std::string target;  // path and query, at least "/"
    // "scheme://host:port", as connection libraries take it.
    std::string origin() const;
};

// Nothing (with `error` set) for anything but a well-formed http:// or https:// address.
std::optional<Url> parseUrl(const std::string& text, std::string& error);

}  // namespace engine
