#pragma once
// One HTTP GET at a time, answered on the main thread. `get` returns at once; the answer
// comes exactly once, from poll() (the world's frame, through the Http subsystem), never
// from inside `get` itself. A client that goes away drops the answers still owed.
//
// Two twins: the real client (createHttpClient, a worker thread) and NullHttpClient for
// runs without a network, whose every request fails on the next poll.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine {

struct HttpResponse {
    int status = 0;     // 0 when no answer arrived
    std::string body;   // whatever arrived, also with an error status
    std::string error;  // why no answer arrived (unreachable, timed out, bad address)
    // An answer arrived and it is a success (2xx).
    bool succeeded() const { return error.empty() && status >= 200 && status < 300; }
};

class HttpClient {
  public:
    using Done = std::function<void(const HttpResponse&)>;
    virtual ~HttpClient() = default;
    // A GET of `url` (http:// or https://) with no body and no extra headers.
    virtual void get(const std::string& url, Done done) = 0;
    virtual void poll() = 0;
};

struct HttpClientOptions {
    bool lockstep = false;  // answers arrive in the frame after their request (scripted runs)
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds readTimeout{10000};
    // For the whole request, redirects included: a server that trickles its answer can't
    // hold it longer.
    std::chrono::milliseconds deadline{10000};
    // A longer answer is a failure, refused as it arrives (never read whole).
    size_t maxAnswerBytes = 64 * 1024;
};

// The real client, over TCP (and TLS, with the system's certificates checked). It follows
// at most a few redirects, and only to the same scheme, host and port.
std::unique_ptr<HttpClient> createHttpClient(const HttpClientOptions& options = {});

class NullHttpClient : public HttpClient {
  public:
    void get(const std::string& url, Done done) override;
    void poll() override;
    const std::vector<std::string>& requested() const { return requested_; }

  private:
    std::vector<Done> pending_;
    std::vector<std::string> requested_;
};

// The world's HTTP client; delivers its answers at the start of every frame.
class Http : public Subsystem {
  public:
    explicit Http(std::unique_ptr<HttpClient> client) : client_(std::move(client)) {}
    HttpClient& client() { return *client_; }
    void beginFrame() override { client_->poll(); }

  private:
    std::unique_ptr<HttpClient> client_;
};

}  // namespace engine
