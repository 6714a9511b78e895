// The driver's commands for the screen: UI elements (ui, tap, type), the sounds played
// (audio) and pictures of the window (screenshot).
#include "apps/cafe/driver/driver.h"
#include "apps/cafe/driver/inspect.h"
#include "apps/cafe/game_app.h"
#include "engine/audio/audio_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/touch_controls.h"
#include "engine/ui/ui_system.h"

namespace cafe {

using engine::Value;

namespace {

// Each handler reads its arguments from the input value, works on the app's live world and answers
// with a new object. The ui, tap and type handlers first resolve their element through
// objectFromInput, while audio and screenshot need no element. A request a handler refuses ends in
// a CommandError instead of an answer. The handlers keep no state between calls; a caller polling
// audio carries its own position from one answer to the next request.
Value colorValue(engine::Color c) {
    return engine::Array{engine::floatValue(c.r), engine::floatValue(c.g), engine::floatValue(c.b),
                         engine::floatValue(c.a)};
}

// The element's own text wins over one on a child, and the result is null when neither exists.
engine::Text* firstText(engine::GameObject& o) {
    if (auto* t = o.getComponent<engine::Text>()) return t;
    return o.getComponentInChildren<engine::Text>(true);
}

Value ui(DriverContext& ctx, const Value& in) {
    engine::World& w = ctx.app.world();
    engine::GameObject* o = objectFromInput(w, in, ObjectKind::Ui);
    // Layout runs before anything is read, so that the rect reported below matches the current
    // arrangement.
    if (auto* uis = w.get<engine::UiSystem>()) uis->layout();
    Value out = Value::object();
    out.set("path", o->path());
    out.set("active", o->activeSelf());
    out.set("activeInHierarchy", o->activeInHierarchy());
    auto* canvas = o->getComponent<engine::Canvas>();
    auto* sel = o->getComponent<engine::Selectable>();
    auto* graphic = o->getComponent<engine::Graphic>();
    // One component speaks for the element: canvas before selectable before graphic. A button that
    // also has an image therefore reports the button's own flag, and an element with none of the
    // three reports a null value.
    engine::Component* main = canvas ? static_cast<engine::Component*>(canvas)
                              : sel  ? static_cast<engine::Component*>(sel)
                                     : static_cast<engine::Component*>(graphic);
    out.set("enabled", main ? Value(main->enabled()) : Value());
    out.set("shown", engine::isShownOnCanvas(*o) && (!graphic || graphic->enabled()));
    // What was typed into a field comes first, then the element's own text, then the label of a
    // selectable. With no match the key is left out. An else added after this chain would bind to
    // the innermost if.
    if (auto* field = o->getComponent<engine::InputField>())
        out.set("text", field->text());
    else if (auto* t = graphic ? dynamic_cast<engine::Text*>(graphic) : nullptr)
        out.set("text", t->text);
    else if (sel)
        if (engine::Text* t = firstText(*o)) out.set("text", t->text);
    if (sel) out.set("interactable", sel->interactable);
    if (graphic) out.set("color", colorValue(graphic->color));
    if (auto* img = o->getComponent<engine::Image>())
        out.set("fill", engine::floatValue(img->fillAmount));
    if (auto* rt = o->getComponent<engine::RectTransform>()) {
        engine::Rect r = rt->screenRect();
        out.set("rect", engine::Array{engine::floatValue(r.x), engine::floatValue(r.y),
                                      engine::floatValue(r.width), engine::floatValue(r.height)});
    }
    return out;
}

// The casts drop the fraction, so 12.9 prints as 12; use this for messages, not for measuring.
std::string pixels(engine::Vec2 p) {
    return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
}

// Why the centre `p` of a shown element is out of a finger's reach; empty when it isn't.
std::string offScreen(engine::World& w, engine::GameObject& o, engine::Vec2 p) {
    auto* uis = w.get<engine::UiSystem>();
    engine::Vec2 screen = uis ? uis->screenSize() : engine::Vec2{};
    if (!engine::Rect{0, 0, screen.x, screen.y}.contains(p))
        return "is off the screen: its centre is at " + pixels(p) + " in a " + pixels(screen) +
               " window";
    // The walk starts at the parent, so a list is not tested against itself. Nested lists are
    // tested from the inside out, and only the centre counts: a row cut by the edge passes while
    // its centre is inside.
    for (engine::GameObject* up = o.parent(); up; up = up->parent()) {
        auto* list = up->getComponent<engine::ScrollRect>();
        auto* rt = up->getComponent<engine::RectTransform>();
        if (list && list->isActiveAndEnabled() && rt && !rt->screenRect().contains(p))
            return "is scrolled out of sight in '" + up->path() + "'";
    }
    return {};
}

// A hidden element yields a null hit, whereas a shown one whose centre is out of reach is an
// error.
Value tap(DriverContext& ctx, const Value& in) {
    engine::World& w = ctx.app.world();
    engine::GameObject* o = objectFromInput(w, in, ObjectKind::Ui);
    auto* es = w.get<engine::EventSystem>();
    if (!es) throw CommandError("there is no UI event system");
    Value out = Value::object();
    // A hidden element has no place on the screen: the tap reaches nothing.
    std::string hit;
    if (engine::isShownOnCanvas(*o) && o->getComponent<engine::RectTransform>()) {
        engine::Vec2 p = es->screenCenterOf(*o);
        // A finger can't reach past the window's edge or into a list where it is scrolled
        // away: a script that taps there is wrong about what the player sees.
        if (std::string why = offScreen(w, *o, p); !why.empty())
            throw CommandError("'" + o->path() + "' " + why);
        // Only the point is passed on, so the hit may name something other than the requested
        // element; callers should compare.
        hit = es->tap(p);
    }
    out.set("hit", hit.empty() ? Value() : Value(hit));
    return out;
}

// Tries the object itself, then the field that uses it as its text, then the ancestors. The second
// step searches the world because a label need not sit beneath its field.
engine::InputField* fieldOf(engine::World& w, engine::GameObject& o) {
    if (auto* f = o.getComponent<engine::InputField>()) return f;
    // The label of a field: the field whose text component it is.
    if (auto* t = o.getComponent<engine::Text>())
        for (engine::InputField* f : w.findComponents<engine::InputField>(true))
            if (f->textComponent.get() == t) return f;
    if (auto* f = o.getComponentInParent<engine::InputField>()) return f;
    return nullptr;
}

Value type(DriverContext& ctx, const Value& in) {
    engine::World& w = ctx.app.world();
    engine::GameObject* o = objectFromInput(w, in, ObjectKind::Ui);
    std::string text = stringMember(in, "text");
    engine::InputField* f = fieldOf(w, *o);
    if (!f) throw CommandError("'" + o->path() + "' is not an input field or its label");
    if (!f->isInteractable() || !engine::isShownOnCanvas(f->gameObject()))
        throw CommandError("the input field '" + f->gameObject().path() +
                           "' is hidden or not interactable");
    f->activate();
    f->typeText(text);
    Value out = Value::object();
    // Read back from the field, not echoed from the input, so the answer shows what the field
    // really holds.
    out.set("text", f->text());
    return out;
}

// To poll, pass the last answer's "next" as "since". With 100 events dropped and 20 kept, total is
// 120; a since of 90 starts at event 100, which is index 0 of the kept ones, and next is 120.
Value audio(DriverContext& ctx, const Value& in) {
    size_t since = 0;
    if (const Value* s = in.find("since")) {
        // Checked before the cast, since a negative number would wrap to a huge size_t.
        if (!s->isInt() || s->asInt() < 0)
            throw CommandError("\"since\" must be an event index of 0 or more");
        since = static_cast<size_t>(s->asInt());
    }
    auto* a = ctx.app.world().get<engine::AudioSystem>();
    engine::Array events;
    // Numbered from the start of the run; events older than the kept ones are gone.
    size_t first = a ? a->dropped() : 0;
    // Without an audio system both bounds are 0, so the loop never dereferences the null pointer.
    size_t total = a ? first + a->events().size() : 0;
    for (size_t i = std::max(since, first); i < total; ++i) {
        const engine::AudioEvent& e = a->events()[i - first];
        Value v = Value::object();
        v.set("source", e.source);
        v.set("op", e.op);
        v.set("clip", e.clip);
        events.push_back(std::move(v));
    }
    Value out = Value::object();
    out.set("events", std::move(events));
    // Never lower than what was asked: a since of 150 against a total of 120 returns no events and
    // 150.
    out.set("next", static_cast<int64_t>(std::max(total, since)));
    return out;
}

Value screenshot(DriverContext& ctx, const Value& in) {
    std::string file = stringMember(in, "file");
    if (ctx.app.platform().isHeadless())
        throw CommandError("screenshots need the window: run without --headless");
    std::string error;
    // On failure the platform's own error text becomes the command's error.
    if (!ctx.app.platform().screenshot(file, error)) throw CommandError(error);
    Value out = Value::object();
    out.set("file", file);
    return out;
}

}  // namespace

// The handlers have internal linkage, so other source files reach them only through this table,
// under these names.
void addUiCommands(CommandTable& t) {
    t.add("ui", ui);
    t.add("tap", tap);
    t.add("type", type);
    t.add("audio", audio);
    t.add("screenshot", screenshot);
}

}  // namespace cafe
