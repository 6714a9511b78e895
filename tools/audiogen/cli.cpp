#include "tools/audiogen/cli.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <optional>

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

std::optional<std::vector<std::uint8_t>> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Writes next to the target and renames over it, so an interrupted run never leaves a torn
// clip behind.
bool writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
    fs::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (out)
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (out) out.close();
        if (!out) {
            error = std::strerror(errno);
            std::error_code ignored;
            fs::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        error = ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

const char* kindName(ClipKind kind) {
    return kind == ClipKind::Music ? "music loop" : "effect";
}

}  // namespace

int runCli(const std::vector<std::string>& args, const std::string& defaultOutDir,
           std::ostream& out, std::ostream& err) {
    fs::path dir = defaultOutDir;
    bool check = false;
    bool list = false;
    std::vector<const ClipRecipe*> chosen;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--out") {
            if (i + 1 == args.size()) {
                err << "cafe-audiogen: --out needs a folder\n" << kUsage;
                return 2;
            }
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
    if (!check) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) {
            err << "cafe-audiogen: cannot create " << dir.string() << ": " << ec.message() << '\n';
            return 1;
        }
    }
    int status = 0;
    for (const ClipRecipe* r : chosen) {
        const Clip clip = renderClip(*r);
        const std::vector<std::uint8_t> bytes = encodeWav(clip);
        const fs::path path = dir / (std::string(r->name) + ".wav");
        if (check) {
            const auto existing = readFile(path);
            if (!existing) {
                err << path.string() << ": missing\n";
                status = 1;
            } else if (*existing != bytes) {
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
        std::string error;
        if (!writeFile(path, bytes, error)) {
            err << "cafe-audiogen: cannot write " << path.string() << ": " << error << '\n';
            status = 1;
            continue;
        }
        out << "wrote " << path.string() << " (" << std::fixed << std::setprecision(2)
            << clip.seconds() << " s, " << bytes.size() / 1024 << " KiB)\n";
    }
    return status;
}

}  // namespace audiogen
