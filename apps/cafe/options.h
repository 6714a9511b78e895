#pragma once
// The game's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cafe {

struct Options {
    bool headless = false;
    std::string script;  // a file, or "-" for standard input; empty plays interactively
    std::string dataDir;
    std::string assetsDir;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string backend = "embedded";
    std::string timeUrl;
    std::string ads = "ready";
    int fps = 60;
    // The window's size (and the screen a headless run lays its UI out on).
    int width = 1280;
    int height = 720;
    bool help = false;
    bool version = false;
};

// Parses argv. On a bad command line returns nothing and sets `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
std::string usage();

// Where the game keeps its files unless --data-dir says otherwise.
std::string defaultDataDir();
// The assets folder: --assets, $CAFE_ASSETS, the installed data folder beside the program,
// or a build tree's source folder above it. Empty when there is none.
std::string findAssetsDir(const std::string& given, const std::string& argv0);

}  // namespace cafe
