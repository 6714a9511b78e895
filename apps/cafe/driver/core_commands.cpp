// The driver's commands for time, scenes, the record, preferences, the log, objects,
// fields and operations.
#include <cmath>

#include "apps/cafe/driver/driver.h"
#include "apps/cafe/driver/inspect.h"
#include "apps/cafe/game_app.h"
#include "engine/core/json.h"
#include "game/state/game_manager.h"
#include "game/state/stored_form.h"

namespace cafe {

using engine::Value;

namespace {

// Each stepped frame advances the game by this fixed amount whatever the real time taken, so
// "seconds" means game time.
constexpr double kFrameSeconds = 1.0 / 60.0;

// Runs whole frames one after another and returns when they are done. "frames" wins when both
// members are given.
Value step(DriverContext& ctx, const Value& in) {
    int64_t frames = 0;
    if (const Value* f = in.find("frames")) {
        if (!f->isInt() || f->asInt() < 0)
            throw CommandError("\"frames\" must be a whole number of 0 or more");
        frames = f->asInt();
    } else if (const Value* s = in.find("seconds")) {
        // Written as !(x >= 0) so that a NaN, which fails every comparison, is refused along with
        // negative numbers.
        if (!s->isNumber() || !(s->asDouble() >= 0) || s->asDouble() > 86400)
            throw CommandError("\"seconds\" must be a number from 0 to 86400 (a day)");
        // Rounds to the nearest frame: 0.5 s is 30 frames, 0.01 s (0.6 of a frame) is 1, and 0.005
        // s (0.3) is none.
        frames = std::llround(s->asDouble() / kFrameSeconds);
    } else {
        throw CommandError("step needs \"seconds\" or \"frames\"");
    }
    // 60 * 60 * 60 * 24 is 5,184,000 frames, the same day that the limit on "seconds" allows, so
    // this matters for "frames".
    if (frames > 60 * 60 * 60 * 24) throw CommandError("step at most a day of frames at a time");
    int64_t run = 0;
    while (run < frames) {
        // Counted before the frame runs, so the frame on which the game ends is included. An
        // answer smaller than the request tells the caller that the game stopped early.
        ++run;
        if (!ctx.app.frame(kFrameSeconds)) break;
    }
    Value out = Value::object();
    out.set("frames", run);
    out.set("scene", ctx.app.world().activeSceneName());
    return out;
}

// Reads without running a frame. "level" is an empty Value while no game manager exists, as
// opposed to a level of 0.
Value state(DriverContext& ctx, const Value&) {
    engine::World& w = ctx.app.world();
    Value out = Value::object();
    out.set("scene", w.activeSceneName());
    out.set("level",
            game::GameManager::instance ? Value(game::GameManager::instance->Level) : Value());
    out.set("timeScale", engine::floatValue(w.time().timeScale()));
    out.set("frame", static_cast<int64_t>(w.time().frameCount()));
    return out;
}

// Goes through the game manager when there is one and straight to the world otherwise. A level can
// be given only in the first case, since the manager is what holds it.
Value load(DriverContext& ctx, const Value& in) {
    std::string scene = stringMember(in, "scene");
    game::GameManager* gm = game::GameManager::instance.get();
    if (const Value* level = in.find("level")) {
        if (!level->isInt() || level->asInt() < INT32_MIN || level->asInt() > INT32_MAX)
            throw CommandError("\"level\" must be a 32-bit whole number");
        if (!gm) throw CommandError("there is no game manager to hold the level");
        // Set before the scene change, so the manager already holds the new level when the scene
        // loads. It is not put back if the load then fails.
        gm->Level = static_cast<int32_t>(level->asInt());
    }
    engine::World& w = ctx.app.world();
    // Every way a player leaves a scene (a paused panel's buttons included) runs the next
    // one at full speed.
    w.time().setTimeScale(1);
    if (gm)
        gm->ChangeScene(scene);
    else
        w.loadScene(scene);
    // Both tests are needed: a recorded error counts even if the names match, and a different
    // active scene counts even without an error text.
    if (w.activeSceneName() != scene || !w.lastSceneError().empty())
        throw CommandError(w.lastSceneError().empty() ? "scene '" + scene + "' did not load"
                                                      : w.lastSceneError());
    Value out = Value::object();
    out.set("scene", w.activeSceneName());
    return out;
}

// Converts the live record to its stored form and parses that text back, so the answer has the
// members and layout of the stored form, not those of the object in memory.
Value record(DriverContext&, const Value&) {
    game::GameManager* gm = game::GameManager::instance.get();
    if (!gm || !gm->Gdata) throw CommandError("there is no player record yet");
    engine::JsonResult r = engine::parseJson(game::toStoredForm(*gm->Gdata));
    Value out = Value::object();
    out.set("record", r.value);
    return out;
}

Value prefs(DriverContext& ctx, const Value&) {
    Value out = Value::object();
    out.set("prefs", ctx.app.world().prefs().toValue());
    return out;
}

// A preference that could not be saved is not a command error: the line still answers ok, with
// "saved" false and the reason in "why". When both are given, "int" is used and "string" ignored.
Value setpref(DriverContext& ctx, const Value& in) {
    std::string key = stringMember(in, "key");
    engine::Preferences& p = ctx.app.world().prefs();
    bool saved = false;
    if (const Value* i = in.find("int")) {
        if (!i->isInt() || i->asInt() < INT32_MIN || i->asInt() > INT32_MAX)
            throw CommandError("\"int\" must be a 32-bit whole number");
        saved = p.setInt(key, static_cast<int>(i->asInt()));
    } else if (const Value* s = in.find("string")) {
        if (!s->isString()) throw CommandError("\"string\" must be a string");
        saved = p.setString(key, s->asString());
    } else {
        throw CommandError("setpref needs \"int\" or \"string\"");
    }
    Value out = Value::object();
    out.set("saved", saved);
    if (!saved) out.set("why", p.lastSaveError());
    return out;
}

// A missing "since" means from the first line.
size_t sinceMember(const Value& in) {
    const Value* s = in.find("since");
    if (!s) return 0;
    if (!s->isInt() || s->asInt() < 0)
        throw CommandError("\"since\" must be a line index of 0 or more");
    return static_cast<size_t>(s->asInt());
}

Value log(DriverContext& ctx, const Value& in) {
    size_t since = sinceMember(in);
    engine::Log& l = ctx.app.world().log();
    engine::Array lines;
    for (const auto& line : l.linesSince(since))
        lines.emplace_back(line.text);
    Value out = Value::object();
    // The index to pass as "since" next time: asking from 10 and getting 3 lines gives 13. With no
    // new lines it stays at 10, so a caller can poll without losing or repeating lines.
    size_t next = since + lines.size();
    out.set("lines", lines);
    out.set("next", static_cast<int64_t>(std::max(next, since)));
    return out;
}

Value find(DriverContext& ctx, const Value& in) {
    engine::World& w = ctx.app.world();
    // Without "ui" every object matches; true keeps only interface objects and false only the
    // others.
    ObjectKind kind = ObjectKind::Any;
    if (const Value* ui = in.find("ui")) {
        if (!ui->isBool()) throw CommandError("\"ui\" must be true or false");
        kind = ui->asBool() ? ObjectKind::Ui : ObjectKind::World;
    }
    auto wanted = [&](const engine::GameObject& o) {
        if (kind == ObjectKind::Any) return true;
        return isUiObject(w, o) == (kind == ObjectKind::Ui);
    };
    engine::Array objects;
    if (const Value* n = in.find("name")) {
        if (!n->isString()) throw CommandError("\"name\" must be a string");
        for (engine::GameObject* o : w.findAllNamed(n->asString(), true))
            if (wanted(*o)) objects.push_back(describeObject(w, *o));
    } else if (const Value* c = in.find("component")) {
        if (!c->isString()) throw CommandError("\"component\" must be a type name");
        const engine::TypeInfo& type = typeNamed(w, c->asString());
        // An object can carry several components of the wanted type, but is to be listed once. The
        // linear search keeps the order in which the components were found.
        std::vector<const engine::GameObject*> seen;
        for (engine::Component* comp : w.findComponentsOfType(type, false)) {
            const engine::GameObject* o = &comp->gameObject();
            if (std::find(seen.begin(), seen.end(), o) != seen.end() || !wanted(*o)) continue;
            seen.push_back(o);
            objects.push_back(describeObject(w, *o));
        }
    } else {
        throw CommandError("find needs \"name\" or \"component\"");
    }
    Value out = Value::object();
    out.set("objects", objects);
    return out;
}

Value field(DriverContext& ctx, const Value& in) {
    Value out = Value::object();
    out.set("value", readField(ctx.app.world(), stringMember(in, "field")));
    return out;
}

// Runs one named operation on a live component. The type, the operation and the argument are all
// checked before a component is looked for, so a failed check has no effect on the game.
Value call(DriverContext& ctx, const Value& in) {
    engine::World& w = ctx.app.world();
    const engine::TypeInfo& type = typeNamed(w, stringMember(in, "type"));
    std::string op = stringMember(in, "op");
    const engine::OpInfo* info = type.op(op);
    if (!info) throw CommandError(type.name + " has no operation '" + op + "'");
    engine::OpArg arg;
    if (const Value* a = in.find("arg")) {
        // Whole numbers are tried before numbers in general, so that 3 is passed as an integer and
        // not as 3.0.
        if (a->isString())
            arg = engine::OpArg(a->asString());
        else if (a->isInt())
            arg = engine::OpArg(a->asInt());
        else if (a->isNumber())
            arg = engine::OpArg(a->asDouble());
        else if (a->isBool())
            arg = engine::OpArg(a->asBool());
        else
            throw CommandError("\"arg\" must be a string or a number");
    }
    // The operation declares the kind of argument it takes, and convertTo decides whether the
    // given one fits. A missing "arg" passes through the same check as a default OpArg.
    engine::OpArg converted;
    std::string problem;
    if (!arg.convertTo(info->arg, converted, problem))
        throw CommandError(type.name + "." + op + " " + problem);
    engine::Component* c = liveComponent(w, type);
    if (!c) throw CommandError("no live " + type.name + " in the loaded scenes");
    info->call(*c, converted);
    return Value::object();
}

Value quit(DriverContext& ctx, const Value&) {
    // Only raises a flag. Driver::run tests it before reading the next line, so this command still
    // gets its answer.
    ctx.quit = true;
    return Value::object();
}

}  // namespace

void addCoreCommands(CommandTable& t) {
    t.add("step", step);
    t.add("state", state);
    t.add("load", load);
    t.add("record", record);
    t.add("prefs", prefs);
    t.add("setpref", setpref);
    t.add("log", log);
    t.add("find", find);
    t.add("field", field);
    t.add("call", call);
    t.add("quit", quit);
}

}  // namespace cafe
