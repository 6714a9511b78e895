/*
 * Turns the command line into an Options value and works out the folders the game uses when none
 * are named. parseOptions checks values as it reads them and stops at the first mistake, leaving a
 * message for the caller to print. The two folder functions are called later, while the game
 * starts, and consult environment variables before falling back to fixed places. Neither creates
 * anything.
 */
#include "apps/cafe/options.h"

#include <sys/stat.h>
#include <unistd.h>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace cafe {

// The defaults quoted in this text are typed by hand, so a change to the initializers in Options,
// to defaultDataDir or to findAssetsDir has to be repeated here.
std::string usage() {
    return "usage: cafe [--headless] [--script FILE|-] [--data-dir DIR] [--seed N]\n"
           "            [--backend off|embedded|URL] [--time-url URL] [--ads none|ready|scripted]\n"
           "            [--fps 30|60] [--size WIDTHxHEIGHT] [--assets DIR] [--help] [--version]\n"
           "Without --script the game plays in its window. With --script, the game reads driver\n"
           "commands (JSON Lines) from FILE or standard input and answers each on standard "
           "output.\n"
           "  --headless          no window, no sound device (needs --script)\n"
           "  --script FILE|-     driver commands from FILE, or standard input for -\n"
           "  --data-dir DIR      where the record, preferences and log live\n"
           "                      (default $XDG_DATA_HOME/gaming-cafe)\n"
           "  --seed N            seed of the game's random numbers (scripted runs repeat)\n"
           "  --backend off|embedded|URL\n"
           "                      the game back-end: none, one inside the game (default), or\n"
           "                      a server's http(s):// address\n"
           "  --time-url URL      where the daily reward asks the time\n"
           "  --ads none|ready|scripted\n"
           "                      the stand-in advertising service's behaviour (default ready)\n"
           "  --fps 30|60         the window's frame-rate cap (default 60)\n"
           "  --size WIDTHxHEIGHT the window's size (default 1280x720)\n"
           "  --assets DIR        the game's assets (default: $CAFE_ASSETS, else the installed\n"
           "                      ones, else the build tree's)\n"
           "  --help              this text\n"
           "  --version           the game's version\n";
}

// Starts at 1 because args[0] is the program's name. A repeated option overwrites the earlier
// value, and --help takes effect only if the rest of the line parses as well.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and advances i past it, so the loop doesn't read the value as an
        // option. The argument is accepted whatever it looks like, which lets "-" through for
        // --script. The reference a still names the option after the advance.
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--script") {
            auto v = value("a file name or -");
            if (!v) return std::nullopt;
            o.script = *v;
        } else if (a == "--data-dir") {
            auto v = value("a folder");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--assets") {
            auto v = value("a folder");
            if (!v) return std::nullopt;
            o.assetsDir = *v;
        } else if (a == "--seed") {
            auto v = value("a number");
            if (!v) return std::nullopt;
            auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), o.seed);
            // The whole text must be used up: "12x" stops at the x and is refused, as are "-1", an
            // empty value and a number too large for 64 bits.
            if (ec != std::errc() || p != v->data() + v->size()) {
                error = "--seed needs a whole number, not '" + *v + "'";
                return std::nullopt;
            }
            // Kept apart from the number so that an explicit --seed 0 is honoured; without the
            // flag GameApp::create seeds from the clock.
            o.seedGiven = true;
        } else if (a == "--backend") {
            auto v = value("off, embedded or a URL");
            if (!v) return std::nullopt;
            // rfind with position 0 can match only at the start, so this is a prefix test.
            if (*v != "off" && *v != "embedded" && v->rfind("http://", 0) != 0 &&
                v->rfind("https://", 0) != 0) {
                error = "--backend takes off, embedded or an http(s):// address, not '" + *v + "'";
                return std::nullopt;
            }
            o.backend = *v;
        } else if (a == "--time-url") {
            auto v = value("a URL");
            if (!v) return std::nullopt;
            o.timeUrl = *v;
        } else if (a == "--ads") {
            auto v = value("none, ready or scripted");
            if (!v) return std::nullopt;
            if (*v != "none" && *v != "ready" && *v != "scripted") {
                error = "--ads takes none, ready or scripted, not '" + *v + "'";
                return std::nullopt;
            }
            o.ads = *v;
        } else if (a == "--fps") {
            auto v = value("30 or 60");
            if (!v) return std::nullopt;
            if (*v != "30" && *v != "60") {
                error = "--fps takes 30 or 60";
                return std::nullopt;
            }
            // Only "30" and "60" get this far, so stoi can't throw and the frame time 1.0 / fps
            // never divides by zero.
            o.fps = std::stoi(*v);
        } else if (a == "--size") {
            auto v = value("WIDTHxHEIGHT");
            if (!v) return std::nullopt;
            int w = 0, h = 0;
            char x = 0, extra = 0;
            // Exactly three conversions must succeed: "1280x720" gives 3, "1280" gives 1, and
            // "1280x720p" gives 4 because extra picks up the trailing letter.
            if (std::sscanf(v->c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' ||
                w < 200 || h < 200 || w > 8192 || h > 8192) {
                error = "--size takes WIDTHxHEIGHT in pixels, 200 to 8192 each, not '" + *v + "'";
                return std::nullopt;
            }
            o.width = w;
            o.height = h;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // Checked after the loop so that --headless and --script may come in either order. Help and
    // version are exempt because main answers them without starting a game.
    if (o.headless && o.script.empty() && !o.help && !o.version) {
        error = "--headless needs --script FILE|- (there is nothing to play without a window)";
        return std::nullopt;
    }
    return o;
}

// A variable that is set but empty counts as unset. With only HOME=/home/user the result is
// /home/user/.local/share/gaming-cafe; with neither variable it is relative to the working
// directory.
std::string defaultDataDir() {
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = std::string(h) + "/.local/share";
    else
        base = ".";
    return base + "/gaming-cafe";
}

// stat follows symbolic links, so a link to a folder counts; a path that can't be examined does
// not.
static bool isDir(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string findAssetsDir(const std::string& given, const std::string& argv0) {
    // A folder named by option or environment is returned without a look inside, and the search
    // below is skipped.
    if (!given.empty()) return given;
    if (const char* env = std::getenv("CAFE_ASSETS"); env && *env) return env;
    std::string exe = argv0;
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    // readlink adds no terminating zero, so the length it returns sets the string's end. If it
    // fails, argv0 stays in use.
    if (n > 0) exe.assign(buf, static_cast<size_t>(n));
    // Keeps the trailing slash: /opt/cafe/bin/cafe gives /opt/cafe/bin/. A bare name has no slash,
    // npos + 1 wraps to 0, and the empty result makes the later paths relative to the working
    // directory.
    std::string dir = exe.substr(0, exe.find_last_of('/') + 1);
    // Removes the ".." steps from the path found; if it can't be resolved, it is returned as
    // built.
    auto resolved = [](const std::string& path) {
        char real[4096];
        return ::realpath(path.c_str(), real) ? std::string(real) : path;
    };
    // Installed: the data folder beside the program's (bin/../share/gaming-cafe).
    std::string installed = dir + CAFE_DATA_FROM_BIN "/assets";
    if (isDir(installed + "/scenes")) return resolved(installed);
    // A build tree: the source tree's assets a few folders above the program.
    for (int up = 0; up < 5; ++up) {
        if (isDir(dir + "assets/scenes")) return resolved(dir + "assets");
        dir += "../";
    }
    // GameApp::create takes the empty string as the sign to refuse the start.
    return {};
}

}  // namespace cafe
