// Plays one end-to-end script through the game binary and checks the answers.
//
//   cafe-e2e <path to cafe> <script.jsonl> [--size WIDTHxHEIGHT]
//
// A script is driver input (JSON Lines). Any command may carry an "expect" object: every
// member in it must match the answer. A matched value is compared exactly, except objects,
// which match when each of their members matches, and these forms:
//   {"$range": [lo, hi]}   a number from lo to hi (both included)
//   {"$contains": x}       a string holding the text x, or a list holding an element equal to x
//   {"$len": n}            a string or list of length n
//   {"$any": true}         present, whatever it is
//   {"$not": x}            anything that does not match x
//   {"$keep": "name"}      present, whatever it is; remembered under that name for later lines
//   {"$jsonOf": "name"}    a string that is, byte for byte, the compact JSON text of the value
//                          kept under that name (a stored form against the object it stores)
// Directive lines:
//   #! args --ads scripted   extra command-line arguments for every run of this script
//   #! restart               end this run and start the game again on the same data folder
//   #! window                play in the window (for screenshots), not headless
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/json.h"

using engine::Value;

namespace {

struct Line {
    int number;
    std::string text;
    Value expect;  // null when there is nothing to check
};

std::string show(const Value& v) {
    return engine::toJson(v);
}

// Values remembered by "$keep", by name, over the whole script (restarts included).
std::map<std::string, Value> kept;

bool matches(const Value& want, const Value* got, std::string& why, const std::string& where) {
    if (want.isObject() && want.size() == 1 && want.asObject()[0].first.rfind('$', 0) == 0) {
        const auto& [op, arg] = want.asObject()[0];
        if (op == "$keep" && arg.isString()) {
            if (!got) {
                why = where + " is missing";
                return false;
            }
            kept[arg.asString()] = *got;
            return true;
        }
        if (op == "$jsonOf" && arg.isString()) {
            auto k = kept.find(arg.asString());
            if (k == kept.end()) {
                why = "nothing was kept as \"" + arg.asString() + "\" before " + where;
                return false;
            }
            std::string text = engine::toJson(k->second);
            if (got && got->isString() && got->asString() == text) return true;
            why = where + " is " + (got ? show(*got) : std::string("missing")) +
                  ", expected exactly the text " + show(Value(text));
            return false;
        }
        if (op == "$any") {
            if (got) return true;
            why = where + " is missing";
            return false;
        }
        if (op == "$not") {
            std::string ignored;
            if (!got || !matches(arg, got, ignored, where)) return true;
            why = where + " is " + show(*got) + ", which it should not be";
            return false;
        }
        if (!got) {
            why = where + " is missing";
            return false;
        }
        if (op == "$range" && arg.isArray() && arg.size() == 2 && got->isNumber()) {
            double x = got->asDouble();
            if (x >= arg.asArray()[0].asDouble() && x <= arg.asArray()[1].asDouble()) return true;
        } else if (op == "$contains" && got->isString() && arg.isString()) {
            if (got->asString().find(arg.asString()) != std::string::npos) return true;
        } else if (op == "$contains" && got->isArray()) {
            for (const Value& e : got->asArray()) {
                std::string ignored;
                if (matches(arg, &e, ignored, where)) return true;
            }
        } else if (op == "$len" && arg.isInt()) {
            size_t n = got->isString() ? got->asString().size() : got->size();
            if (static_cast<int64_t>(n) == arg.asInt()) return true;
        }
        why = where + " is " + show(*got) + ", expected " + op + " " + show(arg);
        return false;
    }
    if (!got) {
        why = where + " is missing (expected " + show(want) + ")";
        return false;
    }
    if (want.isObject()) {
        if (!got->isObject()) {
            why = where + " is " + show(*got) + ", expected an object";
            return false;
        }
        for (const auto& [k, v] : want.asObject())
            if (!matches(v, got->find(k), why, where + "." + k)) return false;
        return true;
    }
    if (want.isArray()) {
        if (!got->isArray() || got->size() != want.size()) {
            why = where + " is " + show(*got) + ", expected " + show(want);
            return false;
        }
        for (size_t i = 0; i < want.size(); ++i)
            if (!matches(want.asArray()[i], &got->asArray()[i], why,
                         where + "[" + std::to_string(i) + "]"))
                return false;
        return true;
    }
    if (want.isNumber() && got->isNumber()) {
        if (want.asDouble() == got->asDouble()) return true;
    } else if (want == *got) {
        return true;
    }
    why = where + " is " + show(*got) + ", expected " + show(want);
    return false;
}

// Runs the game on `input`, returning its standard output lines.
std::vector<std::string> runGame(const std::string& cafe, const std::vector<std::string>& args,
                                 const std::string& input, bool window, int& status) {
    std::string scriptPath = std::filesystem::temp_directory_path() /
                             ("cafe-e2e-" + std::to_string(::getpid()) + ".jsonl");
    std::ofstream(scriptPath) << input;
    int out[2];
    if (::pipe(out) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        std::vector<std::string> full = {cafe, "--script", scriptPath};
        if (!window) full.insert(full.begin() + 1, "--headless");
        full.insert(full.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : full)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(cafe.c_str(), argv.data());
        std::perror("exec");
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buf[65536];
    ssize_t n;
    while ((n = ::read(out[0], buf, sizeof buf)) > 0)
        text.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    ::waitpid(pid, &status, 0);
    std::filesystem::remove(scriptPath);
    std::vector<std::string> lines;
    std::istringstream ss(text);
    for (std::string l; std::getline(ss, l);)
        lines.push_back(l);
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    // --size: the window (or headless screen) the script plays at; "{size}" in the script
    // stands for it, so one script can name its screenshots for each size it runs at.
    std::string size;
    if (argc == 5 && std::string(argv[3]) == "--size") size = argv[4];
    if (argc != 3 && size.empty()) {
        std::cerr << "usage: cafe-e2e <cafe binary> <script.jsonl> [--size WIDTHxHEIGHT]\n";
        return 2;
    }
    std::string cafe = argv[1], scriptFile = argv[2];
    std::ifstream in(scriptFile);
    if (!in) {
        std::cerr << "can't read " << scriptFile << "\n";
        return 2;
    }
    std::vector<std::string> extra;
    if (!size.empty()) extra = {"--size", size};
    bool window = false;
    std::vector<std::vector<Line>> runs(1);
    std::vector<std::string> runText(1);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        for (size_t at; !size.empty() && (at = raw.find("{size}")) != std::string::npos;)
            raw.replace(at, 6, size);
        if (raw.rfind("#! window", 0) == 0) {
            window = true;
            continue;
        }
        if (raw.rfind("#! args", 0) == 0) {
            std::istringstream ss(raw.substr(7));
            for (std::string a; ss >> a;)
                extra.push_back(a);
            continue;
        }
        if (raw.rfind("#! restart", 0) == 0) {
            runs.emplace_back();
            runText.emplace_back();
            continue;
        }
        runText.back() += raw + "\n";
        size_t first = raw.find_first_not_of(" \t\r");
        if (first == std::string::npos || raw[first] == '#') continue;
        Line l{number, raw, Value()};
        auto parsed = engine::parseJson(raw);
        if (parsed.ok())
            if (const Value* e = parsed.value.find("expect")) l.expect = *e;
        runs.back().push_back(l);
    }

    std::string dataDir =
        std::filesystem::temp_directory_path() / ("cafe-e2e-data-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dataDir);
    std::vector<std::string> args = {"--data-dir", dataDir};
    bool seeded = false;
    for (const auto& a : extra)
        seeded = seeded || a == "--seed";
    if (!seeded) args.insert(args.end(), {"--seed", "1"});
    args.insert(args.end(), extra.begin(), extra.end());

    int failures = 0;
    for (size_t r = 0; r < runs.size(); ++r) {
        int status = 0;
        auto answers = runGame(cafe, args, runText[r], window, status);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::cerr << scriptFile << ": run " << r + 1 << " ended with status " << status << "\n";
            ++failures;
        }
        for (size_t i = 0; i < runs[r].size(); ++i) {
            const Line& l = runs[r][i];
            if (i >= answers.size()) {
                std::cerr << scriptFile << ":" << l.number << ": no answer for " << l.text << "\n";
                ++failures;
                break;
            }
            auto got = engine::parseJson(answers[i]);
            if (!got.ok()) {
                std::cerr << scriptFile << ":" << l.number
                          << ": the answer is not JSON: " << answers[i] << "\n";
                ++failures;
                continue;
            }
            if (l.expect.isNull()) continue;
            std::string why;
            if (!matches(l.expect, &got.value, why, "answer")) {
                std::cerr << scriptFile << ":" << l.number << ": " << why
                          << "\n    command: " << l.text << "\n    answer:  " << answers[i] << "\n";
                ++failures;
            }
        }
    }
    std::filesystem::remove_all(dataDir);
    if (failures) std::cerr << scriptFile << ": " << failures << " failed\n";
    return failures ? 1 : 0;
}
