// Reading HTTP requests as their bytes arrive: what is taken, and what is refused as soon as
// it shows - before the rest of it is read.
#include <gtest/gtest.h>

#include "services/backend/http_request_reader.h"

using services::backend::HttpRequestReader;
using services::backend::ReaderLimits;
using State = HttpRequestReader::State;

namespace {

// Limits low enough to be crossed by short texts: 256 bytes of head, 4 headers, 64 bytes of body.
ReaderLimits small() {
    ReaderLimits l;
    l.maxHeadBytes = 256;
    l.maxHeaders = 4;
    l.maxBodyBytes = 64;
    return l;
}

// Feeds `text` one byte at a time (the worst a trickling client can do); the state at the
// end, and how many bytes had been fed when it was decided.
std::pair<State, size_t> feedSlowly(HttpRequestReader& r, const std::string& text) {
    // Kept across calls, since feed removes what it has used from the front and may leave the rest
    // for next time.
    std::string in;
    for (size_t i = 0; i < text.size(); ++i) {
        in.push_back(text[i]);
        State s = r.feed(in);
        // Stops at the first decision. Byte i has been fed by then, so the count is i + 1.
        if (s != State::NeedMore) return {s, i + 1};
    }
    return {State::NeedMore, text.size()};
}

}  // namespace

TEST(RequestReader, ReadsDeclaredAndChunkedBodiesWhateverTheyArriveIn) {
    struct Case {
        std::string text;
        const char* body;
    };
    // The chunked body is 3 + 2 bytes, "hel" and "lo"; the extension after the second size and the
    // trailer must not reach it. The last case has a blank line before the request line, which is
    // skipped.
    const Case cases[] = {
        {"POST /v1/x HTTP/1.1\r\nHost: a\r\nContent-Length: 5\r\n\r\nhello", "hello"},
        {"POST /v1/x?q=1 HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"
         "3\r\nhel\r\n2;ext=1\r\nlo\r\n0\r\nTrailer: x\r\n\r\n",
         "hello"},
        {"\r\nGET /BrightmoorTime.php HTTP/1.0\r\n\r\n", ""},
    };
    for (const Case& c : cases) {
        HttpRequestReader whole(small()), slow(small());
        std::string in = c.text;
        ASSERT_EQ(whole.feed(in), State::Ready) << c.text;
        EXPECT_TRUE(in.empty());
        EXPECT_EQ(feedSlowly(slow, c.text).first, State::Ready) << c.text;
        // The same request must come out whether it arrived in one piece or byte by byte, with the
        // query cut from the path.
        for (HttpRequestReader* r : {&whole, &slow}) {
            auto req = r->take();
            EXPECT_EQ(req.body, c.body) << c.text;
            EXPECT_EQ(req.path.rfind("/", 0), 0u);
            EXPECT_EQ(req.path.find('?'), std::string::npos);
        }
    }
    // Two requests sent together are read one after the other; HTTP/1.0 closes.
    HttpRequestReader r(small());
    std::string in =
        "GET /a HTTP/1.1\r\nConnection: close\r\n\r\nGET /b HTTP/1.0\r\nAuthorization: Bearer "
        "t\r\n\r\n";
    // Stops at the end of the first request and leaves the second in the buffer. take hands the
    // first over before feed is called again.
    ASSERT_EQ(r.feed(in), State::Ready);
    auto a = r.take();
    EXPECT_EQ(a.path, "/a");
    // HTTP/1.1 keeps the connection unless told otherwise, so here the Connection header decides.
    // The second request has no such header and closes because of its version.
    EXPECT_FALSE(a.keepAlive);
    ASSERT_EQ(r.feed(in), State::Ready);
    auto b = r.take();
    EXPECT_EQ(b.path, "/b");
    // Header names are found whatever their case.
    EXPECT_EQ(b.header("authorization"), "Bearer t");
    EXPECT_FALSE(b.keepAlive);
    EXPECT_TRUE(in.empty());
}

TEST(RequestReader, RefusesAnOversizedOrAmbiguousRequestAsSoonAsItShows) {
    struct Case {
        const char* what;
        std::string text;
        int status;
        size_t decidedBy;  // refused within this many bytes (0: anywhere)
    };
    std::string head = "POST /v1/login/custom-id HTTP/1.1\r\n";
    // Hexadecimal 28 is 40, so one chunk fits the limit of 64 and two, at 80, do not.
    std::string chunk40 = "28\r\n" + std::string(40, 'x') + "\r\n";
    // Sizes sit just past the limits: 65 declared, hexadecimal 41 (also 65) in one chunk, five
    // headers. For the two chunks the bound is the head, the 30 bytes that end it, the first chunk
    // and the 4 bytes of the second's size line, so the refusal must come before the second
    // chunk's data. The endless head gets 300 bytes, a little over its 256.
    const Case cases[] = {
        {"a declared body over the limit", head + "Content-Length: 65\r\n\r\n", 413, 0},
        {"one chunk over the limit", head + "Transfer-Encoding: chunked\r\n\r\n41\r\n", 413, 0},
        {"chunks that add up past the limit",
         head + "Transfer-Encoding: chunked\r\n\r\n" + chunk40 + chunk40 + std::string(1000, 'x'),
         413, head.size() + 30 + chunk40.size() + 4},
        {"a head that never ends", head + "X: " + std::string(1000, 'a'), 431, 300},
        {"too many headers", head + "A: 1\r\nB: 1\r\nC: 1\r\nD: 1\r\nE: 1\r\n\r\n", 431, 0},
        {"a length and chunks", head + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n",
         400, 0},
        {"two different lengths", head + "Content-Length: 3\r\nContent-Length: 4\r\n\r\n", 400, 0},
        {"a length that is no number", head + "Content-Length: -1\r\n\r\n", 400, 0},
        {"another transfer coding", head + "Transfer-Encoding: gzip\r\n\r\n", 501, 0},
        {"a chunk size that is no hex", head + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", 400, 0},
        {"a chunk without its end", head + "Transfer-Encoding: chunked\r\n\r\n1\r\nxyz", 400, 0},
        {"a folded header", head + "A: 1\r\n continued\r\n\r\n", 400, 0},
        {"a blank before the colon", head + "A : 1\r\n\r\n", 400, 0},
        {"no version", "GET /\r\n\r\n", 400, 0},
        {"another version", "GET / HTTP/2.0\r\n\r\n", 505, 0},
        {"a target that is no path", "GET http://x/ HTTP/1.1\r\n\r\n", 400, 0},
    };
    for (const Case& c : cases) {
        HttpRequestReader r(small());
        // Fed byte by byte, so the count is the earliest point at which the reader could refuse,
        // not the size of some larger read.
        auto [state, fed] = feedSlowly(r, c.text);
        EXPECT_EQ(state, State::Failed) << c.what;
        EXPECT_EQ(r.status(), c.status) << c.what << ": " << r.reason();
        EXPECT_FALSE(r.reason().empty()) << c.what;
        if (c.decidedBy) {
            EXPECT_LE(fed, c.decidedBy) << c.what;
        }
    }
}

TEST(RequestReader, AskedToContinueOnlyOnceTheHeadIsAccepted) {
    HttpRequestReader r(small());
    std::string in = "POST /x HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 4\r\n\r\n";
    EXPECT_EQ(r.feed(in), State::NeedMore);
    // The head is complete and within limits but the body is still to come, so the caller is told
    // that the client is waiting for a go-ahead.
    EXPECT_TRUE(r.awaitsContinue());
    in = "data";
    // The buffer now holds the body alone; the reader has kept the head from the earlier call.
    EXPECT_EQ(r.feed(in), State::Ready);
    EXPECT_EQ(r.take().body, "data");
    HttpRequestReader big(small());
    in = "POST /x HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 400\r\n\r\n";
    // 400 declared bytes are over the limit of 64, so the request fails on its head and the client
    // is not asked for the body.
    EXPECT_EQ(big.feed(in), State::Failed);
    EXPECT_EQ(big.status(), 413);
}
