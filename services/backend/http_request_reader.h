#pragma once
// Reads HTTP/1.x requests from a connection's bytes as they arrive, holding every part to a
// limit while it is read: the head (request line and headers), and the body whether its
// length is declared or it comes in chunks. A request over a limit is refused as soon as
// that shows, never read whole first.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace services::backend {

struct HttpRequest {
    std::string method;
    std::string target;                                        // as sent: path and query
    std::string path;                                          // the target without its query
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
    std::string body;
    bool keepAlive = true;
    bool expectsContinue = false;  // "Expect: 100-continue"
    // The first value of a header (name in lower case), "" when absent.
    const std::string& header(std::string_view name) const;
};

struct ReaderLimits {
    size_t maxHeadBytes = 16 * 1024;
    size_t maxHeaders = 64;
    size_t maxBodyBytes = 256 * 1024;
};

class HttpRequestReader {
  public:
    enum class State { NeedMore, Ready, Failed };

    explicit HttpRequestReader(ReaderLimits limits = {}) : limits_(limits) {}

    // Takes bytes from the front of `input` (what it uses is erased from it) and says where
    // the request stands. After Ready, take() hands the request over and the reader starts
    // on the next one; after Failed, status() and reason() say why (the connection is to
    // answer that and close).
    State feed(std::string& input);
    HttpRequest take();
    // True once any byte of the current request has arrived.
    bool started() const { return started_; }
    // True once the head is read (the body may still be coming).
    bool headRead() const { return phase_ != Phase::Head; }
    // The head read, its body still to come, and the client waits to be told to send it.
    bool awaitsContinue() const {
        return headRead() && phase_ != Phase::Done && request_.expectsContinue;
    }
    int status() const { return status_; }
    const std::string& reason() const { return reason_; }

  private:
    enum class Phase { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, Done };
    State fail(int status, std::string reason);
    State readHead(std::string& input);
    State readChunked(std::string& input);

    ReaderLimits limits_;
    Phase phase_ = Phase::Head;
    HttpRequest request_;
    size_t bodyLeft_ = 0;
    size_t chunkLeft_ = 0;
    size_t trailerBytes_ = 0;
    bool started_ = false;
    int status_ = 0;
    std::string reason_;
};

}  // namespace services::backend
