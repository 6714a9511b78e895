/*
 * Turns the argument list into an Options value or an error message, and holds the help text.
 * parseOptions walks the arguments once, left to right; two lambdas inside it fetch an option's
 * value and check numbers against a range, while the small readers above it split time zones and
 * statistic bounds. Every failure sets the caller's error and returns nothing, so half-filled
 * options never get out. A repeated option replaces its earlier value, except that statistic
 * bounds for different names and the address lists build up.
 */
#include "apps/cafe-backend/backend_options.h"

#include <charconv>

namespace cafe_backend {

// The defaults named here are plain text, not taken from the code. Port 8080 and 32 threads are
// set in parseOptions and the database in the Options struct, so a changed default has to be
// changed here as well.
std::string usage() {
    return "usage: cafe-backend --title ID [--port N] [--bind ADDRESS]\n"
           "                    [--database sqlite:PATH|postgresql://...] [--db FILE]\n"
           "                    [--threads N] [--session-hours N] [--access-minutes N]\n"
           "                    [--token-keys FILE] [--time-zone ZONE]\n"
           "                    [--stat-bounds NAME=MIN:MAX]... [--connections-per-address N]\n"
           "                    [--logins-per-minute N] [--accounts-per-hour N]\n"
           "                    [--trusted-proxy ADDRESS[,ADDRESS...]]\n"
           "                    [--metrics-from ADDRESS[/BITS][,...]] [--quiet]\n"
           "Serves the game back-end over HTTP: logins, display names, user data,\n"
           "statistics, leaderboards and the time endpoint.\n"
           "  --title ID         the game title to serve (logins naming another are refused)\n"
           "  --port N           the port (default 8080; 0 picks a free one)\n"
           "  --bind ADDRESS     the address to listen on (default 127.0.0.1)\n"
           "  --database URL     the database: sqlite:PATH, a SQLite file (the default is\n"
           "                     sqlite:cafe-backend.sqlite3), or postgresql://USER@HOST:PORT/DB\n"
           "                     (keep the password in PGPASSFILE or PGPASSWORD, not the URL)\n"
           "  --db FILE          the same as --database sqlite:FILE\n"
           "  --threads N        request threads (default 32)\n"
           "  --session-hours N  how long a login stays valid (default 24): its refresh token,\n"
           "                     kept in the database, ends then or at logout\n"
           "  --access-minutes N how long each access token is good (default 15); checked\n"
           "                     without the database, it outlives a logout by at most that\n"
           "  --token-keys FILE  the keys that sign access tokens, shared by every instance:\n"
           "                     one a line, 'ID SECRET STATE', the secret hex or base64 of\n"
           "                     32 bytes or more, the state current (exactly one: it signs),\n"
           "                     verify (still accepted) or retired (refused); readable by\n"
           "                     its owner only. Without it a key is made at start, and a\n"
           "                     restart ends the access tokens (the game renews them itself)\n"
           "  --time-zone ZONE   the time endpoint's zone: UTC, UTC+HH:MM or UTC-HH:MM\n"
           "                     (default UTC)\n"
           "  --stat-bounds NAME=MIN:MAX\n"
           "                     the values a statistic may take (default TotalScore=0:100000000)\n"
           "  --connections-per-address N\n"
           "                     open connections one client address may hold (default 128)\n"
           "  --logins-per-minute N   logins per client address, sustained (default 30)\n"
           "  --accounts-per-hour N   new accounts per client address, sustained (default 60)\n"
           "  --trusted-proxy ADDRESS[,ADDRESS...]\n"
           "                     load balancers whose connections open with a PROXY header\n"
           "                     (v2 or v1) naming the real client, which the per-address\n"
           "                     limits and the log then use; their connections without one\n"
           "                     are closed (default: none)\n"
           "  --metrics-from ADDRESS[/BITS][,...]\n"
           "                     who may read /metrics (default: loopback, 127.0.0.0/8 and ::1)\n"
           "  --quiet            no line per request\n"
           "  --help             this text\n"
           "  --version          the server's version\n";
}

namespace {

// The whole text must be the number: for "80x" from_chars stops at the x, p falls short of the end
// and the answer is false. Empty text, a leading space and a leading plus sign fail too. A number
// outside min..max has already been written to out when false comes back, so callers must not use
// out then.
bool readInt(const std::string& text, int min, int max, int& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size() && out >= min && out <= max;
}

// "UTC", "UTC+05:30", "UTC-08:00": minutes east of UTC.
bool readZone(const std::string& text, int& minutes) {
    if (text == "UTC") {
        minutes = 0;
        return true;
    }
    // The length is tested first, which makes the fixed positions 3 and 6 safe to read. Hours and
    // minutes need two digits each: "UTC+5:30" has 8 characters and is refused.
    if (text.size() != 9 || text.compare(0, 3, "UTC") != 0 || (text[3] != '+' && text[3] != '-') ||
        text[6] != ':')
        return false;
    int h = 0, m = 0;
    if (!readInt(text.substr(4, 2), 0, 14, h) || !readInt(text.substr(7, 2), 0, 59, m))
        return false;
    // The sign applies to hours and minutes together: "UTC-08:00" gives -480, and "UTC-03:30"
    // gives -(3 * 60 + 30) = -210.
    minutes = (text[3] == '-' ? -1 : 1) * (h * 60 + m);
    return true;
}

bool readBounds(const std::string& text, std::string& name, int32_t& low, int32_t& high) {
    // The first '=' ends the name and the last ':' parts the numbers. "TotalScore=0:100" has them
    // at 10 and 12, so the minimum is the one character between. A colon before the '=' is
    // refused, which keeps the length colon - eq - 1 from wrapping below zero.
    size_t eq = text.find('='), colon = text.rfind(':');
    if (eq == std::string::npos || eq == 0 || colon == std::string::npos || colon < eq)
        return false;
    name = text.substr(0, eq);
    int lo = 0, hi = 0;
    if (!readInt(text.substr(eq + 1, colon - eq - 1), INT32_MIN, INT32_MAX, lo) ||
        !readInt(text.substr(colon + 1), INT32_MIN, INT32_MAX, hi) || lo > hi)
        return false;
    // The bounds are handed out only once both numbers are read and in order; equal ones pass,
    // allowing a single value. The name was already set above, even if the numbers then failed.
    low = lo;
    high = hi;
    return true;
}

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    // Set before the loop so that --port and --threads can override them.
    o.server.port = 8080;
    // A thread waits out its write's commit; more of them make bigger group commits.
    o.server.threads = 32;
    bool metricsNamed = false;
    // Starts at 1 because args[0] is the program's own name.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The option's value into `out`; false, with `error` set, when there is none.
        auto text = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // Moves the loop's own index, so the value isn't read as an option on the next turn.
            // The reference a still names the option, which the error messages rely on.
            out = args[++i];
            return true;
        };
        auto number = [&](int min, int max, int& out) {
            // Read as text first, so the error can quote what was typed: --port 70000 answers
            // "--port takes a number from 0 to 65535, not '70000'".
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
        } else if (a == "--database") {
            // Taken as it stands; a URL that can't be used shows up later, when main makes the
            // store and catches the exception.
            ok = text(o.database);
        } else if (a == "--db") {
            std::string file;
            ok = text(file);
            if (ok && file.empty()) {
                error = "--db needs a file name";
                ok = false;
            }
            // Writes the same field as --database, so whichever of the two comes last on the line
            // wins.
            o.database = "sqlite:" + file;
        } else if (a == "--bind") {
            ok = text(o.server.bindAddress);
        } else if (a == "--port") {
            ok = number(0, 65535, o.server.port);
        } else if (a == "--threads") {
            ok = number(1, 256, o.server.threads);
        } else if (a == "--session-hours") {
            int hours = 0;
            ok = number(1, 24 * 90, hours);
            // Widened before multiplying, so the product is computed in 64 bits; the longest
            // session, 2160 hours, is 7776000 seconds. After a failed read this stores a
            // meaningless value, but the return below the chain discards it.
            o.api.sessionLifetimeSeconds = int64_t{hours} * 3600;
        } else if (a == "--access-minutes") {
            int minutes = 0;
            ok = number(1, 24 * 60, minutes);
            o.api.accessTokenSeconds = int64_t{minutes} * 60;
        } else if (a == "--token-keys") {
            ok = text(o.tokenKeysFile);
        } else if (a == "--time-zone") {
            std::string v;
            ok = text(v);
            if (ok && !readZone(v, o.api.timeZoneOffsetMinutes)) {
                error = "--time-zone takes UTC, UTC+HH:MM or UTC-HH:MM, not '" + v + "'";
                ok = false;
            }
        } else if (a == "--stat-bounds") {
            std::string v, name;
            int32_t low = 0, high = 0;
            ok = text(v);
            if (ok && !readBounds(v, name, low, high)) {
                error = "--stat-bounds takes NAME=MIN:MAX with MIN <= MAX, not '" + v + "'";
                ok = false;
            }
            // Replaces the bounds of this one name and leaves those of other statistics alone, so
            // the option can be given once per statistic.
            if (ok) o.api.statisticBounds[name] = {low, high};
        } else if (a == "--connections-per-address") {
            int n = 0;
            ok = number(1, 100000, n);
            o.server.maxConnectionsPerAddress = static_cast<size_t>(n);
        } else if (a == "--logins-per-minute") {
            int n = 0;
            ok = number(1, 1000000, n);
            // Both numbers follow the option: 30 gives a burst of 30 along with a rate of 30 a
            // minute.
            o.api.loginsPerAddress = {static_cast<double>(n), static_cast<double>(n)};
        } else if (a == "--accounts-per-hour") {
            int n = 0;
            ok = number(1, 1000000, n);
            // Only the rate changes and the burst keeps its default. The rate is per minute, as
            // for logins, so 60 accounts an hour become 1.0; dividing by 60.0 keeps fractions, and
            // 1 an hour doesn't round to zero.
            o.api.accountsPerAddress = {o.api.accountsPerAddress.burst, n / 60.0};
        } else if (a == "--trusted-proxy" || a == "--metrics-from") {
            std::string v, why;
            ok = text(v);
            // Parsed only when a value was there; otherwise the "needs a value" error from the
            // lambda must stand.
            auto set = ok ? services::backend::AddressSet::parse(v, why) : std::nullopt;
            if (ok && !set) {
                error = a + ": " + why;
                ok = false;
            } else if (ok && a == "--trusted-proxy") {
                o.server.trustedProxies.add(*set);
            } else if (ok) {
                // Named, the list replaces the loopback default; given again, it grows.
                if (!metricsNamed) o.server.metricsFrom = {};
                metricsNamed = true;
                o.server.metricsFrom.add(*set);
            }
        } else {
            error = "unknown option '" + a + "'";
            ok = false;
        }
        // The one way out for a bad option: the first error ends the parse, even if --help was
        // given before it.
        if (!ok) return std::nullopt;
    }
    // Checked after the loop, so --title may stand anywhere on the line. An empty title counts as
    // none, and --help and --version work without one.
    if (!o.help && !o.version && o.api.titleId.empty()) {
        error = "--title ID is needed: the game title this server serves";
        return std::nullopt;
    }
    return o;
}

}  // namespace cafe_backend
