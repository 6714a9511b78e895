/*
 * Matches arguments against the caller's table and writes each value straight through its pointer,
 * so strings filled beforehand serve as defaults.
 */
#include "tools/spritegen/tool_options.h"

#include <iostream>

#include "tools/spritegen/raster.h"

namespace spritegen {

bool readOptions(int argc, char** argv, std::initializer_list<Option> options, const char* usage) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const Option* known = nullptr;
        for (const Option& o : options)
            if (a == o.name) known = &o;
        // The next word is taken as it stands, even if it looks like an option, and a repeated
        // option overwrites the earlier value.
        if (known && i + 1 < argc) {
            *known->value = argv[++i];
            continue;
        }
        if (known) std::cerr << a << " needs a value\n";
        std::cerr << usage;
        return false;
    }
    return true;
}

FontFiles defaultFontFiles() {
    return {
        systemFontFile("DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
        systemFontFile("DejaVu Sans:bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")};
}

}  // namespace spritegen
