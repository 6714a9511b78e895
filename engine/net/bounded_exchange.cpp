/*
 * Sends one request through a client under a time and a size limit, and returns either the answer
 * or an error text. The time left until the deadline caps the connect, read and write timeouts,
 * while the worker's guarded() stops the client when the exchange as a whole runs over. Two
 * callbacks watch the size, one from the declared length and one from the bytes as they arrive.
 * They share a flag that is tested before the send result, because a refusal also makes the send
 * fail.
 */
#include "engine/net/bounded_exchange.h"

#include <algorithm>

namespace engine {

namespace {

// httplib takes its timeouts in seconds and microseconds.
void splitTimeout(std::chrono::microseconds t, time_t& sec, time_t& usec) {
    // At least one millisecond, so a sliver of time left never turns into a zero timeout.
    // 2,500,000 microseconds split into 2 seconds and 500,000 microseconds.
    t = std::max(t, std::chrono::microseconds(1000));
    sec = static_cast<time_t>(t.count() / 1000000);
    usec = static_cast<time_t>(t.count() % 1000000);
}

}  // namespace

ExchangeResult boundedExchange(RequestWorker& worker, httplib::Client& client,
                               httplib::Request& request, const ExchangeLimits& limits) {
    using namespace std::chrono;
    ExchangeResult out;
    auto left = duration_cast<microseconds>(limits.deadline - RequestWorker::Clock::now());
    if (left.count() <= 0) {
        out.error = "no time was left for the request";
        return out;
    }
    // No single wait may outlast the whole exchange's deadline.
    time_t sec = 0, usec = 0;
    splitTimeout(std::min<microseconds>(limits.connectTimeout, left), sec, usec);
    client.set_connection_timeout(sec, usec);
    splitTimeout(std::min<microseconds>(limits.readTimeout, left), sec, usec);
    client.set_read_timeout(sec, usec);
    client.set_write_timeout(sec, usec);
    client.set_follow_location(false);

    bool tooLarge = false;
    request.response_handler = [&](const httplib::Response& r) {
        // A declared length over the limit is refused before any of it is read.
        if (r.has_header("Content-Length") &&
            r.get_header_value<uint64_t>("Content-Length") > limits.maxAnswerBytes) {
            tooLarge = true;
            return false;
        }
        return true;
    };
    request.content_receiver = [&](const char* data, size_t n, uint64_t, uint64_t) {
        // An answer without a Content-Length passes the header check, so the total is tested
        // before each append and the kept body never exceeds the limit.
        if (out.body.size() + n > limits.maxAnswerBytes) {
            tooLarge = true;
            return false;
        }
        out.body.append(data, n);
        return true;
    };
    httplib::Response response;
    httplib::Error error = httplib::Error::Success;
    bool answered = false;
    bool inTime = worker.guarded(
        limits.deadline, [&client] { client.stop(); },
        [&] { answered = client.send(request, response, error); });
    if (tooLarge) {
        out.body.clear();
        out.error = "the answer is larger than " + std::to_string(limits.maxAnswerBytes) + " bytes";
        return out;
    }
    if (!answered) {
        out.body.clear();
        // A read timeout cut to the time left is the deadline too.
        bool late = !inTime || RequestWorker::Clock::now() + milliseconds(5) >= limits.deadline;
        out.error = late ? "no answer within the deadline" : httplib::to_string(error);
        return out;
    }
    out.status = response.status;
    out.location = response.get_header_value("Location");
    return out;
}

}  // namespace engine
