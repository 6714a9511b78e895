/*
 * Turns command-line arguments into a list of clip recipes and renders each one, either writing it
 * as a WAV file or comparing it with the file already there. Arguments are all read before any
 * work starts, so a usage error leaves the disk untouched. Listing ends the run before rendering.
 * After that each clip is handled on its own, and a failure is noted in the exit status while the
 * loop goes on to the next clip.
 */
#include "tools/audiogen/cli.h"

#include <filesystem>
#include <iomanip>

#include "engine/core/assets.h"
#include "engine/core/preferences.h"
#include "tools/audiogen/clips.h"

namespace audiogen {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: cafe-audiogen [--out DIR] [--check] [--list] [CLIP...]\n"
    "  Renders the game's sound clips from their recipes into DIR/<CLIP>.wav\n"
    "  (default DIR: the source tree's assets/audio). With no CLIP, all of them.\n"
    "  --out DIR  the folder to write or check\n"
    "  --check    render and compare with the files in DIR instead of writing;\n"
    "             exits 1 if any is missing or differs\n"
    "  --list     print the clips and what they are for\n";

const char* kindName(ClipKind kind) {
    return kind == ClipKind::Music ? "music loop" : "effect";
}

}  // namespace

int runCli(const std::vector<std::string>& args, const std::string& defaultOutDir,
           std::ostream& out, std::ostream& err) {
    fs::path dir = defaultOutDir;
    bool check = false;
    bool list = false;
    // Points into the recipe table, which lives as long as the program; a clip named twice is
    // rendered twice.
    std::vector<const ClipRecipe*> chosen;
    // Arguments are taken left to right and the first one that ends the run wins: an unknown
    // option before --help gives status 2, one after it is not reached.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--out") {
            if (i + 1 == args.size()) {
                err << "cafe-audiogen: --out needs a folder\n" << kUsage;
                return 2;
            }
            // Steps over the folder so the loop does not read it as a clip name; if --out is
            // repeated, the last folder counts.
            dir = args[++i];
        } else if (a == "--check") {
            check = true;
        } else if (a == "--list") {
            list = true;
        } else if (a == "--help" || a == "-h") {
            out << kUsage;
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            err << "cafe-audiogen: unknown option '" << a << "'\n" << kUsage;
            return 2;
        } else if (const ClipRecipe* r = findRecipe(a)) {
            chosen.push_back(r);
        } else {
            err << "cafe-audiogen: no clip named '" << a << "'; the clips are:";
            for (const ClipRecipe& known : clipRecipes())
                err << ' ' << known.name;
            err << '\n';
            return 2;
        }
    }
    if (list) {
        for (const ClipRecipe& r : clipRecipes()) {
            out << std::left << std::setw(22) << r.name << std::setw(12) << kindName(r.kind)
                << r.description << '\n';
        }
        return 0;
    }
    if (chosen.empty()) {
        for (const ClipRecipe& r : clipRecipes())
            chosen.push_back(&r);
    }
    // A check must not create the folder it inspects, so this is for writing only. The error_code
    // form reports failure without throwing, and a folder that already exists is no error.
    if (!check) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) {
            err << "cafe-audiogen: cannot create " << dir.string() << ": " << ec.message() << '\n';
            return 1;
        }
    }
    // Goes from 0 to 1 and never back, so one bad clip among good ones still fails the run.
    int status = 0;
    for (const ClipRecipe* r : chosen) {
        const Clip clip = renderClip(*r);
        const std::vector<std::uint8_t> wav = encodeWav(clip);
        // The same bytes as a string, the form in which the existing file is compared and the new
        // one is written.
        const std::string bytes(wav.begin(), wav.end());
        const fs::path path = dir / (std::string(r->name) + ".wav");
        if (check) {
            const auto existing = engine::readFile(path.string());
            if (!existing) {
                err << path.string() << ": missing\n";
                status = 1;
            } else if (*existing != bytes) {
                // Stops at the first mismatch or at the end of the shorter one: a 100-byte file
                // that matches the start of a 120-byte render is reported at byte 100.
                size_t at = 0;
                while (at < bytes.size() && at < existing->size() && bytes[at] == (*existing)[at])
                    ++at;
                err << path.string() << ": differs from its recipe (first at byte " << at << ")\n";
                status = 1;
            } else {
                out << path.string() << ": matches its recipe\n";
            }
            continue;
        }
        // Written beside the target and renamed over it, so an interrupted run never leaves
        // a torn clip behind.
        std::string error;
        if (!engine::writeFileAtomically(path.string(), bytes, "", error)) {
            err << "cafe-audiogen: cannot write " << path.string() << ": " << error << '\n';
            status = 1;
            continue;
        }
        // The size is a whole-number division, so 2047 bytes print as 1 KiB.
        out << "wrote " << path.string() << " (" << std::fixed << std::setprecision(2)
            << clip.seconds() << " s, " << bytes.size() / 1024 << " KiB)\n";
    }
    return status;
}

}  // namespace audiogen
