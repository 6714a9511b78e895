#include "apps/cafe-backend/backend_options.h"

#include <charconv>

namespace cafe_backend {

std::string usage() {
    return "usage: cafe-backend --title ID [--port N] [--bind ADDRESS] [--db FILE]\n"
           "                    [--threads N] [--session-hours N] [--quiet]\n"
           "Serves the game back-end over HTTP: logins, display names, user data,\n"
           "statistics, leaderboards and the time endpoint.\n"
           "  --title ID         the game title to serve (logins naming another are refused)\n"
           "  --port N           the port (default 8080; 0 picks a free one)\n"
           "  --bind ADDRESS     the address to listen on (default 127.0.0.1)\n"
           "  --db FILE          the SQLite database (default cafe-backend.sqlite3)\n"
           "  --threads N        request threads (default 8)\n"
           "  --session-hours N  how long a login stays valid (default 24)\n"
           "  --quiet            no line per request\n";
}

namespace {

bool readInt(const std::string& text, int min, int max, int& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size() && out >= min && out <= max;
}

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    o.server.port = 8080;
    o.server.threads = 8;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--title") {
            auto v = value();
            if (!v) return std::nullopt;
            o.api.titleId = *v;
        } else if (a == "--db") {
            auto v = value();
            if (!v) return std::nullopt;
            o.database = *v;
        } else if (a == "--bind") {
            auto v = value();
            if (!v) return std::nullopt;
            o.server.bindAddress = *v;
        } else if (a == "--port") {
            auto v = value();
            if (!v) return std::nullopt;
            if (!readInt(*v, 0, 65535, o.server.port)) {
                error = "--port takes a number from 0 to 65535, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--threads") {
            auto v = value();
            if (!v) return std::nullopt;
            if (!readInt(*v, 1, 256, o.server.threads)) {
                error = "--threads takes a number from 1 to 256, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--session-hours") {
            auto v = value();
            int hours = 0;
            if (!v) return std::nullopt;
            if (!readInt(*v, 1, 24 * 90, hours)) {
                error = "--session-hours takes a number from 1 to 2160, not '" + *v + "'";
                return std::nullopt;
            }
            o.api.sessionLifetimeSeconds = int64_t{hours} * 3600;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    if (!o.help && o.api.titleId.empty()) {
        error = "--title ID is needed: the game title this server serves";
        return std::nullopt;
    }
    return o;
}

}  // namespace cafe_backend
