/*
 * Runs a session of JSON commands, one per line, against the game. The constructor fills the
 * command table; run reads lines and passes them to handleLine, which parses a line, looks up its
 * command, calls it with the shared context and wraps the result as an answer. Commands report bad
 * input by throwing CommandError, as the member helpers do, and handleLine turns that into an
 * error answer so the session goes on.
 */
#include "apps/cafe/driver/driver.h"

#include <iostream>

#include "apps/cafe/game_app.h"
#include "engine/core/json.h"

namespace cafe {

void CommandTable::later(std::string name, std::string what) {
    // Built before name is moved from on the next line, and captured by copy because the command
    // outlives this call.
    std::string message = "'" + name + "' is not available yet: " + what;
    add(std::move(name), [message](DriverContext&, const engine::Value&) -> engine::Value {
        throw CommandError(message);
    });
}

const Command* CommandTable::find(const std::string& name) const {
    auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : &it->second;
}

// Adding a name twice keeps the later command, so the order of these groups matters if two share a
// name.
Driver::Driver(GameApp& app) : ctx_{app} {
    addCoreCommands(table_);
    addUiCommands(table_);
    addAdsCommands(table_);
    addWorldCommands(table_);
    addInputCommands(table_);
    addMoveCommands(table_);
}

// The result refers into input, so it must not be kept longer than input.
const engine::Value& member(const engine::Value& input, const char* name) {
    const engine::Value* v = input.find(name);
    if (!v) throw CommandError(std::string("missing member \"") + name + "\"");
    return *v;
}

std::string stringMember(const engine::Value& input, const char* name) {
    const engine::Value& v = member(input, name);
    if (!v.isString()) throw CommandError(std::string("\"") + name + "\" must be a string");
    return v.asString();
}

double numberMember(const engine::Value& input, const char* name) {
    const engine::Value& v = member(input, name);
    if (!v.isNumber()) throw CommandError(std::string("\"") + name + "\" must be a number");
    return v.asDouble();
}

static std::string errorLine(const std::string& message) {
    engine::Value out = engine::Value::object();
    out.set("ok", false);
    out.set("error", message);
    return engine::toJson(out);
}

std::string Driver::handleLine(const std::string& raw) {
    std::string line = raw;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    // Empty tells run to write no answer line.
    if (first == std::string::npos || line[first] == '#') return {};
    engine::JsonResult parsed = engine::parseJson(line);
    if (!parsed.ok()) return errorLine("malformed line (" + parsed.describe() + ")");
    if (!parsed.value.isObject()) return errorLine("each line must be a JSON object");
    const engine::Value* cmd = parsed.value.find("cmd");
    if (!cmd || !cmd->isString()) return errorLine("missing \"cmd\" string");
    const Command* c = table_.find(cmd->asString());
    if (!c) return errorLine("unknown command '" + cmd->asString() + "'");
    // An answer acknowledges what the game saved while the command ran: the background
    // write is on disk (or its failure in the log) before the answer leaves.
    struct FlushSaves {
        engine::Preferences& prefs;
        ~FlushSaves() { prefs.flush(); }
    } flushSaves{ctx_.app.world().prefs()};
    // The flush guard sits outside the try, so it runs on both the success and the error returns.
    try {
        engine::Value answer = (*c)(ctx_, parsed.value);
        engine::Value out = engine::Value::object();
        out.set("ok", true);
        if (answer.isObject())
            for (auto& [k, v] : answer.asObject())
                out.set(k, std::move(v));
        return engine::toJson(out);
    } catch (const CommandError& e) {
        // Caught ahead of std::exception, its base, so the message goes out without the "the
        // command failed" prefix.
        return errorLine(e.what());
    } catch (const std::exception& e) {
        return errorLine(std::string("the command failed: ") + e.what());
    }
}

void Driver::run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!ctx_.quit && std::getline(in, line)) {
        std::string answer = handleLine(line);
        if (answer.empty()) continue;
        // Flushed each time, so a program waiting on a pipe gets its answer before it sends the
        // next line.
        out << answer << '\n' << std::flush;
        // Tested after writing, so the command that ends the game is still answered.
        if (ctx_.app.quitRequested()) break;
    }
}

}  // namespace cafe
