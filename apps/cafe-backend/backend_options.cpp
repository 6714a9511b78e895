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
           "  --quiet            no line per request\n"
           "  --help             this text\n"
           "  --version          the server's version\n";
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
        // The option's value into `out`; false, with `error` set, when there is none.
        auto text = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto number = [&](int min, int max, int& out) {
            std::string v;
            if (!text(v)) return false;
            if (readInt(v, min, max, out)) return true;
            error = a + " takes a number from " + std::to_string(min) + " to " +
                    std::to_string(max) + ", not '" + v + "'";
            return false;
        };
        bool ok = true;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--title") {
            ok = text(o.api.titleId);
        } else if (a == "--db") {
            ok = text(o.database);
        } else if (a == "--bind") {
            ok = text(o.server.bindAddress);
        } else if (a == "--port") {
            ok = number(0, 65535, o.server.port);
        } else if (a == "--threads") {
            ok = number(1, 256, o.server.threads);
        } else if (a == "--session-hours") {
            int hours = 0;
            ok = number(1, 24 * 90, hours);
            o.api.sessionLifetimeSeconds = int64_t{hours} * 3600;
        } else {
            error = "unknown option '" + a + "'";
            ok = false;
        }
        if (!ok) return std::nullopt;
    }
    if (!o.help && !o.version && o.api.titleId.empty()) {
        error = "--title ID is needed: the game title this server serves";
        return std::nullopt;
    }
    return o;
}

}  // namespace cafe_backend
