// cafe-audiogen: renders the game's sound clips from their recipes (see README.md).
#include <iostream>
#include <string>
#include <vector>

#include "tools/audiogen/cli.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return audiogen::runCli(args, CAFE_SOURCE_DIR "/assets/audio", std::cout, std::cerr);
}
