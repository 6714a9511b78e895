#pragma once
// The header a load balancer puts before a connection's first byte to tell the server who
// the client really is (the PROXY protocol: version 2, binary, and version 1, one text
// line). Only a connection from a trusted proxy is read this way: anyone else could claim
// any address.
#include <cstddef>
#include <string>
#include <string_view>

namespace services::backend {

struct ProxyHeader {
    enum class State { NeedMore, Invalid, Done };
    State state = State::NeedMore;
    size_t length = 0;  // bytes of the header, when Done
    // The client's address as text; empty when the header names none (the proxy's own
    // health checks, or a client it can't name): the connection's own peer is meant then.
    std::string source;
    std::string why;  // when Invalid
};

// Reads the header from the start of what the connection has sent so far.
ProxyHeader readProxyHeader(std::string_view bytes);

}  // namespace services::backend
