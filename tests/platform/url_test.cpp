// Web addresses the game asks to open: only http(s), and nothing that could be read as an
// option or split into more arguments.
#include <gtest/gtest.h>

#include "platform/sdl/url_opener.h"

TEST(OpenUrl, OnlyPlainWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://example.org/store?id=7&x=%20", true},
        {"http://example.org", true},
        {"file:///etc/passwd", false},
        {"--help", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--version", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        std::string why;
        EXPECT_EQ(platform::isOpenableUrl(c.url, why), c.ok);
        EXPECT_EQ(why.empty(), c.ok);
    }
    std::string error;
    EXPECT_FALSE(platform::openUrlInBrowser("file:///etc/passwd", error));
    EXPECT_EQ(error, "only http and https addresses are opened");
}
