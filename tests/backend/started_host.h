#pragma once
// A whole back-end in memory for the title "TITLE", serving on a free loopback port, for
// tests that talk to it over sockets.
#include <gtest/gtest.h>

#include <string>

#include "services/backend/backend_host.h"

namespace testing_support {

struct StartedHost : services::backend::BackendHost {
    StartedHost(services::backend::ServerOptions o, services::backend::RateLimit logins)
        : BackendHost(":memory:", settings(logins), std::move(o)) {
        std::string error;
        EXPECT_TRUE(server.start(error)) << error;
    }
    static services::backend::ApiSettings settings(services::backend::RateLimit logins) {
        services::backend::ApiSettings s;
        s.titleId = "TITLE";
        s.loginsPerAddress = logins;
        return s;
    }
    int port() const { return server.port(); }
};

}  // namespace testing_support
