// The real HTTP client: one worker thread, one connection per request (the time endpoint is
// asked rarely, and each address may name another host).
#include <httplib.h>

#include "engine/net/bounded_exchange.h"
#include "engine/net/http_client.h"
#include "engine/net/request_worker.h"
#include "engine/net/url.h"

namespace engine {

namespace {

// Redirects at hops 0, 1 and 2 are followed and one at hop 3 fails, so a request makes at most
// four exchanges.
constexpr int kMaxRedirects = 3;

// The worker thread runs fetch(), and the response travels by value inside the completion that
// poll() runs for the caller.
class HttplibClient : public HttpClient {
  public:
    // With the default options a lockstep poll waits at most 10,250 ms: the 10,000 ms deadline
    // plus the 250 ms grace for an interrupted call to return.
    explicit HttplibClient(const HttpClientOptions& options)
        : options_(options),
          worker_(options.lockstep, options.deadline + RequestWorker::kInterruptGrace) {}

    void get(const std::string& url, Done done) override {
        worker_.submit(
            [this, url, done]() -> RequestWorker::Completion {
                HttpResponse response = fetch(url);
                return [done, response] {
                    if (done) done(response);
                };
            },
            [done](const std::string& why) {
                // Reached when the job throws. A bad address or a failed exchange comes back as an
                // ordinary response with its error set.
                HttpResponse failed;
                failed.error = why;
                if (done) done(failed);
            });
    }

    void poll() override { worker_.poll(); }

  private:
    HttpResponse fetch(const std::string& address) {
        ExchangeLimits limits;
        // The clock starts when the job runs, so time spent queued behind other requests doesn't
        // count. It is set once, before the loop, so the redirects share it.
        limits.deadline = RequestWorker::Clock::now() + options_.deadline;
        limits.connectTimeout = options_.connectTimeout;
        limits.readTimeout = options_.readTimeout;
        limits.maxAnswerBytes = options_.maxAnswerBytes;
        HttpResponse r;
        std::string error;
        auto url = parseUrl(address, error);
        if (!url) {
            r.error = error;
            return r;
        }
        for (int hop = 0;; ++hop) {
            httplib::Client client(url->origin());
            client.set_tcp_nodelay(true);
            if (url->scheme == "https") client.enable_server_certificate_verification(true);
            httplib::Request request;
            request.method = "GET";
            request.path = url->target;
            ExchangeResult x = boundedExchange(worker_, client, request, limits);
            if (!x.error.empty()) {
                r.error = x.error;
                return r;
            }
            r.status = x.status;
            r.body = std::move(x.body);
            if (r.status >= 300 && r.status < 400 && !x.location.empty()) {
                if (hop >= kMaxRedirects) {
                    r.error = "too many redirects";
                    return r;
                }
                auto next = sameOriginTarget(*url, x.location, r.error);
                if (!next) return r;
                url = next;
                continue;
            }
            // A redirect status without a Location ends here as an error too. The body stays in
            // the response beside the error text.
            if (r.status < 200 || r.status >= 300)
                r.error = "HTTP status " + std::to_string(r.status);
            return r;
        }
    }

    // Where a redirect leads, when that is the same server; nothing (with `error`) when it
    // names another one, which could be anybody's.
    static std::optional<Url> sameOriginTarget(const Url& from, const std::string& location,
                                               std::string& error) {
        // A path such as /a keeps the scheme, host and port. //other/a also starts with a slash
        // but names a host, so it goes to the full parse below, which refuses it for want of a
        // scheme.
        if (!location.empty() && location[0] == '/' && location.rfind("//", 0) != 0) {
            Url next = from;
            next.target = location;
            return next;
        }
        std::string why;
        auto next = parseUrl(location, why);
        if (!next || next->origin() != from.origin()) {
            error = "a redirect to another server is not followed";
            return std::nullopt;
        }
        return next;
    }

    HttpClientOptions options_;
    RequestWorker worker_;  // last: its threads stop before the members above go
};

}  // namespace

std::unique_ptr<HttpClient> createHttpClient(const HttpClientOptions& options) {
    return std::make_unique<HttplibClient>(options);
}

}  // namespace engine
