// The game: plays in its window, or runs a driver script (see README: "The driver").
#include <csignal>
#include <fstream>
#include <iostream>

#include "apps/cafe/driver/driver.h"
#include "apps/cafe/game_app.h"
#include "apps/cafe/options.h"
#include "cafe_version.h"

int main(int argc, char** argv) {
    // A file-size limit must not end the game: a write past it fails (and is dropped, or
    // reported) instead of killing the process.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv, argv + argc);
    std::string error;
    auto options = cafe::parseOptions(args, error);
    if (!options) {
        std::cerr << "cafe: " << error << "\n" << cafe::usage();
        return 2;
    }
    if (options->help) {
        std::cout << cafe::usage();
        return 0;
    }
    if (options->version) {
        std::cout << "cafe " CAFE_VERSION "\n";
        return 0;
    }

    std::ifstream scriptFile;
    std::istream* script = nullptr;
    if (!options->script.empty()) {
        if (options->script == "-") {
            script = &std::cin;
        } else {
            scriptFile.open(options->script);
            if (!scriptFile) {
                std::cerr << "cafe: can't read the script " << options->script << "\n";
                return 1;
            }
            script = &scriptFile;
        }
    }

    auto app = cafe::GameApp::create(*options, args[0], error);
    if (!app) {
        std::cerr << "cafe: " << error << "\n";
        return 1;
    }
    if (!script) return app->runInteractive();

    cafe::Driver driver(*app);
    driver.run(*script, std::cout);
    return 0;
}
