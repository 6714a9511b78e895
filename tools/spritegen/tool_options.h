#pragma once
// The picture tools' command line: "--name VALUE" options, among them the two fonts their
// labels are drawn with.
#include <initializer_list>
#include <string>

namespace spritegen {

struct Option {
    const char* name;    // "--out"
    std::string* value;  // set from the word after the name
};

// Reads every argument as one of `options` followed by its value. False, having said what is
// wrong and printed `usage` on stderr, for anything else.
bool readOptions(int argc, char** argv, std::initializer_list<Option> options, const char* usage);

// The labels' font files until the command line names others (--font, --bold-font).
struct FontFiles {
    std::string regular;
    std::string bold;
};
// DejaVu Sans and its bold, found through fontconfig.
FontFiles defaultFontFiles();

}  // namespace spritegen
