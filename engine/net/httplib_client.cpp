// The real HTTP client: one worker thread, one connection per request (the time endpoint is
// asked rarely, and each address may name another host).
#include <httplib.h>

#include <mutex>

#include "engine/net/http_client.h"
#include "engine/net/request_worker.h"
#include "engine/net/url.h"

namespace engine {

namespace {

class HttplibClient : public HttpClient {
  public:
    explicit HttplibClient(const HttpClientOptions& options)
        : options_(options), worker_(options.lockstep) {
        worker_.setInterrupt([this] {
            std::lock_guard<std::mutex> lock(activeMutex_);
            if (active_) active_->stop();
        });
    }

    void get(const std::string& url, Done done) override {
        worker_.submit([this, url, done = std::move(done)]() -> RequestWorker::Completion {
            HttpResponse response = fetch(url);
            return [done, response] {
                if (done) done(response);
            };
        });
    }

    void poll() override { worker_.poll(); }

  private:
    HttpResponse fetch(const std::string& address) {
        HttpResponse r;
        std::string error;
        auto url = parseUrl(address, error);
        if (!url) {
            r.error = error;
            return r;
        }
        httplib::Client client(url->origin());
        client.set_connection_timeout(options_.connectTimeoutSeconds);
        client.set_read_timeout(options_.readTimeoutSeconds);
        client.set_tcp_nodelay(true);
        client.set_follow_location(true);
        if (url->scheme == "https") client.enable_server_certificate_verification(true);
        {
            std::lock_guard<std::mutex> lock(activeMutex_);
            active_ = &client;
        }
        auto result = client.Get(url->target);
        {
            std::lock_guard<std::mutex> lock(activeMutex_);
            active_ = nullptr;
        }
        if (!result) {
            r.error = httplib::to_string(result.error());
            return r;
        }
        r.status = result->status;
        r.body = result->body;
        if (r.status < 200 || r.status >= 300) r.error = "HTTP status " + std::to_string(r.status);
        return r;
    }

    HttpClientOptions options_;
    std::mutex activeMutex_;
    httplib::Client* active_ = nullptr;
    RequestWorker worker_;  // last: its thread stops before the members above go
};

}  // namespace

std::unique_ptr<HttpClient> createHttpClient(const HttpClientOptions& options) {
    return std::make_unique<HttplibClient>(options);
}

}  // namespace engine
