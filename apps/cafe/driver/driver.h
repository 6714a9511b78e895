#pragma once
// The headless driver: JSON Lines in, one JSON line out per command. Every malformed or
// unknown line answers {"ok": false, "error": ...} and the session goes on.
#include <functional>
#include <iosfwd>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/value.h"

namespace cafe {

class GameApp;

// Thrown by a command to answer {"ok": false, "error": message}.
struct CommandError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct DriverContext {
    GameApp& app;
    bool quit = false;
    int nextTouchId = 7000;     // the world command "touch" gives each of its touches a new id
    std::set<int> fingersDown;  // the pointer command's fingers now on the screen
};

// A command gets its whole input object and returns the answer's members (without "ok").
using Command = std::function<engine::Value(DriverContext&, const engine::Value& input)>;

class CommandTable {
  public:
    void add(std::string name, Command c) { commands_[std::move(name)] = std::move(c); }
    // A command whose part of the game is not built yet: answers a clear error.
    void later(std::string name, std::string what);
    const Command* find(const std::string& name) const;

  private:
    std::map<std::string, Command> commands_;
};

// Each group of commands adds itself (driver/*_commands.cpp).
void addCoreCommands(CommandTable& table);
void addUiCommands(CommandTable& table);  // ui, tap, type, audio, screenshot
void addAdsCommands(CommandTable& table);
void addWorldCommands(CommandTable& table);  // goto, look, interact, touch
void addInputCommands(CommandTable& table);  // key, pointer
void addMoveCommands(CommandTable& table);   // walk, drive

class Driver {
  public:
    explicit Driver(GameApp& app);
    // Answers one input line; empty for blank and comment lines.
    std::string handleLine(const std::string& line);
    // Reads lines until the script ends or a quit command.
    void run(std::istream& in, std::ostream& out);
    bool finished() const { return ctx_.quit; }

  private:
    DriverContext ctx_;
    CommandTable table_;
};

// Helpers for commands.
const engine::Value& member(const engine::Value& input, const char* name);  // throws if absent
std::string stringMember(const engine::Value& input, const char* name);
double numberMember(const engine::Value& input, const char* name);

}  // namespace cafe
