// The driver's player input: keys held like the window's keyboard, fingers on the screen
// like real touches (the walking stick, the look area, the pedals, any control).
#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "apps/cafe/driver/driver.h"
#include "apps/cafe/driver/driver_input.h"
#include "apps/cafe/game_app.h"
#include "engine/input/input.h"

namespace cafe {

using engine::Key;
using engine::Value;

namespace {

// Several rows may share one key. Any of them is accepted as input, but heldKeys reports the first
// row in table order, so Key::Enter is shown as "Return" and Key::Escape as "Escape". Moving rows
// changes that answer.
struct KeyName {
    std::string_view name;  // as SDL names the key
    Key key;
};

// SDL's names for the keys the game reads, and the plain words players use for two of them.
constexpr std::array<KeyName, 22> kKeyNames{{
    {"W", Key::W},
    {"A", Key::A},
    {"S", Key::S},
    {"D", Key::D},
    {"E", Key::E},
    {"F", Key::F},
    {"Q", Key::Q},
    {"Up", Key::Up},
    {"Down", Key::Down},
    {"Left", Key::Left},
    {"Right", Key::Right},
    {"Space", Key::Space},
    {"Return", Key::Enter},
    {"Keypad Enter", Key::Enter},
    {"Enter", Key::Enter},
    {"Escape", Key::Escape},
    {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},
    {"Left Shift", Key::Shift},
    {"Right Shift", Key::Shift},
    {"Shift", Key::Shift},
    {"Esc", Key::Escape},
}};

// The sizes are compared first because this form of std::equal reads as many characters from b as
// a has.
bool sameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, which a plain char can hold for
               // non-ASCII bytes, hence the cast.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Only case is ignored: "left shift" matches, "LeftShift" does not. A miss throws with the whole
// table listed, so the script's writer sees the accepted names.
Key keyNamed(const std::string& name) {
    for (const KeyName& k : kKeyNames)
        if (sameWord(k.name, name)) return k.key;
    std::string known;
    for (const KeyName& k : kKeyNames)
        known += (known.empty() ? "" : ", ") + std::string(k.name);
    throw CommandError("no key is named '" + name + "'; the game reads " + known);
}

// Both members are checked before setKey, so a bad line leaves the keys as they were. Names that
// share a key act on the same state: "Left Shift" down is undone by "Right Shift" up.
Value keyCommand(DriverContext& ctx, const Value& in) {
    engine::Input& input = inputOf(ctx.app.world());
    Key key = keyNamed(stringMember(in, "key"));
    const Value& down = member(in, "down");
    if (!down.isBool()) throw CommandError("\"down\" must be true or false");
    input.setKey(key, down.asBool());
    Value out = Value::object();
    out.set("held", heldKeys(input));
    return out;
}

// The id, the point and the phase are checked before the input is touched, so a refused line
// changes nothing. "x" and "y" are required for "up" too. fingersDown must change together with
// touchDown and touchUp, since walk and drive refuse to start while it holds a finger.
Value pointerCommand(DriverContext& ctx, const Value& in) {
    engine::World& w = ctx.app.world();
    engine::Input& input = inputOf(w);
    const Value& idv = member(in, "id");
    // isInt comes first, so asInt is read only from a whole number. The range keeps touch ids
    // within 5000 to 5099, below the walk command's first id of 5100.
    if (!idv.isInt() || idv.asInt() < 0 || idv.asInt() >= kScriptFingers)
        throw CommandError("\"id\" must be a finger number from 0 to " +
                           std::to_string(kScriptFingers - 1));
    int finger = static_cast<int>(idv.asInt());
    std::string phase = stringMember(in, "phase");
    engine::Vec2 p = screenPointOf(w, in);
    bool isDown = ctx.fingersDown.count(finger) > 0;
    int id = kScriptFingerBase + finger;
    if (phase == "down") {
        if (isDown) throw CommandError("finger " + std::to_string(finger) + " is already down");
        input.touchDown(id, p);
        ctx.fingersDown.insert(finger);
    } else if (phase == "move" || phase == "up") {
        if (!isDown)
            throw CommandError("finger " + std::to_string(finger) +
                               " is not down: begin with \"phase\": \"down\"");
        if (phase == "move") {
            input.touchMove(id, p);
        } else {
            input.touchUp(id, p);
            ctx.fingersDown.erase(finger);
        }
    } else {
        throw CommandError("\"phase\" must be \"down\", \"move\" or \"up\"");
    }
    Value out = Value::object();
    out.set("point", engine::Array{engine::floatValue(p.x), engine::floatValue(p.y)});
    engine::Array down;
    // The set iterates in ascending order, so the list is sorted by finger number, not by when
    // each went down.
    for (int f : ctx.fingersDown)
        down.emplace_back(static_cast<int64_t>(f));
    out.set("down", down);
    return out;
}

}  // namespace

engine::Input& inputOf(engine::World& w) {
    auto* input = w.get<engine::Input>();
    if (!input) throw CommandError("this run has no input");
    return *input;
}

Value heldKeys(const engine::Input& input) {
    engine::Array held;
    // Indexed by the key's numeric value, so each key in the table must lie below Key::Count.
    std::array<bool, static_cast<size_t>(Key::Count)> named{};
    for (const KeyName& k : kKeyNames) {
        auto i = static_cast<size_t>(k.key);
        if (named[i] || !input.key(k.key)) continue;
        named[i] = true;
        held.emplace_back(std::string(k.name));
    }
    return held;
}

engine::Vec2 screenPointOf(engine::World& w, const Value& in) {
    double x = numberMember(in, "x"), y = numberMember(in, "y");
    // Written as a negated "in range" test so that NaN, which fails every comparison, is refused
    // as well.
    if (!(x >= 0 && x <= 1 && y >= 0 && y <= 1))
        throw CommandError("\"x\" and \"y\" are fractions of the screen, from 0 to 1");
    // On a 1920 by 1080 screen, x 0.5 and y 0.25 give the point (960, 270).
    engine::Vec2 screen = inputOf(w).screenSize();
    return {static_cast<float>(x) * screen.x, static_cast<float>(y) * screen.y};
}

void addInputCommands(CommandTable& t) {
    t.add("key", keyCommand);
    t.add("pointer", pointerCommand);
}

}  // namespace cafe
