// Kills the game at random moments while it saves, over and over, and checks what the next
// start finds: the last state the game acknowledged, or the one after it — never an older
// one, and never a torn one (a purchase kept with its price given back, or the reverse).
//
//   cafe-crash-test <path to cafe> [saves]
//
// Each run plays level 8 through the driver: it buys a PC in the online store, wins a level
// or hangs a painting, waits for the price to land and reads the record back (that answer is
// the acknowledgement), and is killed with SIGKILL at a random moment during one of these.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "engine/core/json.h"

using engine::Value;

namespace {

constexpr int kStartCash = 100'000'000;
constexpr int kPcPrice = 15000;
const std::map<std::string, int> kPaintingPrices = {{"Painting1", 10000},
                                                    {"Painting2", 10000},
                                                    {"Painting3", 10000},
                                                    {"Painting4", 15000},
                                                    {"Painting5", 15000}};

// One game process spoken to through its standard input and output.
class Game {
  public:
    Game(const std::string& cafe, const std::string& dataDir) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            int quiet = ::open("/dev/null", O_WRONLY);
            if (quiet >= 0) ::dup2(quiet, 2);
            for (int fd : {in[0], in[1], out[0], out[1]})
                ::close(fd);
            std::vector<std::string> args = {cafe,       "--headless", "--script", "-",
                                             "--data-dir", dataDir,     "--backend", "off",
                                             "--ads",      "none",      "--seed",    "3"};
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(cafe.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        to_ = ::fdopen(in[1], "w");
        from_ = ::fdopen(out[0], "r");
    }
    ~Game() {
        if (to_) std::fclose(to_);
        if (from_) std::fclose(from_);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // Sends one command and reads its answer; empty when the game is gone.
    std::optional<Value> ask(const std::string& line) {
        if (!to_ || std::fputs((line + "\n").c_str(), to_) < 0 || std::fflush(to_) != 0)
            return std::nullopt;
        std::string answer;
        for (int c; (c = std::fgetc(from_)) != EOF && c != '\n';)
            answer += static_cast<char>(c);
        if (answer.empty()) return std::nullopt;
        auto r = engine::parseJson(answer);
        if (!r.ok()) return std::nullopt;
        return r.value;
    }
    void killAfter(std::chrono::microseconds delay) {
        pid_t pid = pid_;
        std::thread([pid, delay] {
            std::this_thread::sleep_for(delay);
            ::kill(pid, SIGKILL);
        }).detach();
    }

  private:
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
};

struct State {
    int cash = 0, level = 0;
    std::vector<std::string> objects, paintings;
};

std::optional<State> stateOf(const std::optional<Value>& answer) {
    if (!answer || !answer->find("record")) return std::nullopt;
    const Value& r = *answer->find("record");
    State s;
    s.cash = static_cast<int>(r.find("Cash")->asInt());
    s.level = static_cast<int>(r.find("LevelCompleted")->asInt());
    for (const auto& v : r.find("GameObjects")->asArray())
        s.objects.push_back(v.asString());
    for (const auto& v : r.find("Paintings")->asArray())
        s.paintings.push_back(v.asString());
    return s;
}

std::string describe(const State& s) {
    return "cash " + std::to_string(s.cash) + ", level " + std::to_string(s.level) + ", " +
           std::to_string(s.objects.size()) + " things, " + std::to_string(s.paintings.size()) +
           " paintings";
}

// Every price of what is owned has been paid: nothing torn.
bool whole(const State& s) {
    int64_t spent = int64_t{kPcPrice} * static_cast<int64_t>(s.objects.size());
    for (const auto& p : s.paintings)
        spent += kPaintingPrices.at(p);
    return s.cash == kStartCash - spent;
}

bool isPrefix(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return a.size() <= b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// `now` is `acked` or at most one action after it.
bool acceptable(const State& acked, const State& now) {
    if (!isPrefix(acked.objects, now.objects) || !isPrefix(acked.paintings, now.paintings) ||
        now.level < acked.level)
        return false;
    size_t steps = (now.objects.size() - acked.objects.size()) +
                   (now.paintings.size() - acked.paintings.size()) +
                   static_cast<size_t>(now.level - acked.level);
    return steps <= 1;
}

std::string record(const State& s) {
    std::string t = "{\"TimeInGame\":0,\"LevelCompleted\":" + std::to_string(s.level) +
                    ",\"TotalScores\":0,\"Cash\":" + std::to_string(s.cash) +
                    ",\"PlayerName\":null,\"SetPlayerName\":false,\"RemoveAds\":false,"
                    "\"FirstTime\":false,\"FloorTexture\":[\"Floor_Checker\"],"
                    "\"CeilingTexture\":[\"Ceiling_Plain\"],\"InnerWallTexture\":["
                    "\"InnerWall_Plaster\"],\"BoundaryWallTexture\":[\"BoundaryWall_Brick\"],"
                    "\"GameObjects\":[],\"Paintings\":[],\"Cars\":[],\"name\":\"GameData\"}";
    return engine::toJson(Value(t));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: cafe-crash-test <path to cafe> [saves]\n";
        return 2;
    }
    // A game killed while a command is on its way closes the pipe: that is no reason to stop.
    ::signal(SIGPIPE, SIG_IGN);
    std::string cafe = argv[1];
    int wantedSaves = argc > 2 ? std::stoi(argv[2]) : 200;
    auto dir = std::filesystem::temp_directory_path() /
               ("cafe-crash-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::mt19937 random(20261224);

    State start;
    start.cash = kStartCash;
    start.level = 8;
    {
        Game g(cafe, dir.string());
        g.ask("{\"cmd\":\"setpref\",\"key\":\"FirstTime\",\"int\":1}");
        g.ask("{\"cmd\":\"setpref\",\"key\":\"GameData\",\"string\":" + record(start) + "}");
        g.ask("{\"cmd\":\"quit\"}");
    }
    State acked = start;
    int saves = 0, runs = 0, failures = 0, killedAfterAck = 0;
    while (saves < wantedSaves) {
        ++runs;
        Game g(cafe, dir.string());
        auto found = stateOf(g.ask("{\"cmd\":\"record\"}"));
        if (!found) {
            std::cerr << "run " << runs << ": the game gave no record\n";
            return 1;
        }
        if (!whole(*found) || !acceptable(acked, *found)) {
            std::cerr << "run " << runs << ": found " << describe(*found) << " after "
                      << describe(acked) << " was acknowledged\n";
            ++failures;
        }
        acked = *found;
        g.ask("{\"cmd\":\"load\",\"scene\":\"GamePlay\",\"level\":8}");
        g.ask("{\"cmd\":\"step\",\"frames\":2}");
        g.ask("{\"cmd\":\"tap\",\"field\":\"UIManager.SkipBtn\"}");
        g.ask("{\"cmd\":\"look\",\"name\":\"Artist\"}");
        g.ask("{\"cmd\":\"step\",\"frames\":2}");
        g.ask("{\"cmd\":\"interact\"}");
        // This run is killed during its n-th action, somewhere in it.
        int actions = 1 + static_cast<int>(random() % 6);
        for (int a = 0; a < actions; ++a) {
            bool last = a == actions - 1;
            if (last) g.killAfter(std::chrono::microseconds(random() % 15000));
            int kind = static_cast<int>(random() % 4);
            std::string painting;
            for (const auto& [name, price] : kPaintingPrices)
                if (std::find(acked.paintings.begin(), acked.paintings.end(), name) ==
                    acked.paintings.end()) {
                    painting = name;
                    break;
                }
            if (kind == 3 && !painting.empty()) {
                // A painting: the first tap chooses it, the second buys it.
                std::string tap = "{\"cmd\":\"tap\",\"path\":\"Canvas/PawnPanel/Window/Paintings/" +
                                  painting + "\"}";
                g.ask(tap);
                g.ask(tap);
            } else if (kind == 2) {
                g.ask("{\"cmd\":\"call\",\"type\":\"GamePlayHandler\",\"op\":\"winLevel\",\"arg\":" +
                      std::to_string(acked.level) + "}");
            } else {
                g.ask("{\"cmd\":\"call\",\"type\":\"UIManager\",\"op\":\"OnlinePurchase\","
                      "\"arg\":\"PC_1\"}");
            }
            saves += 2;  // the purchase's (or the win's) own, and its price's when it lands
            g.ask("{\"cmd\":\"step\",\"seconds\":0.7}");
            auto now = stateOf(g.ask("{\"cmd\":\"record\"}"));
            if (!now) break;  // killed before the acknowledgement
            if (!whole(*now)) {
                std::cerr << "run " << runs << ": the game acknowledged a torn record: "
                          << describe(*now) << "\n";
                ++failures;
            }
            acked = *now;
            if (last) ++killedAfterAck;
        }
    }
    std::filesystem::remove_all(dir);
    std::cout << runs << " runs killed during about " << saves << " saves; " << failures
              << " wrong starts (" << killedAfterAck << " kills came after the last answer)\n";
    return failures == 0 ? 0 : 1;
}
