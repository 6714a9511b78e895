/*
 * Readers for number arrays, colours and object references. Numbers and colours are stored at
 * once, while an object reference is only queued in the context's fixups and set when its callback
 * later gets the object.
 */
#include "engine/core/codec.h"

namespace engine {

// Needs room for maxCount floats in `out`. Elements beyond the array's size keep what the caller
// put there, and a bad element leaves the earlier ones already written.
bool readFloats(const Value& v, ReadContext& c, float* out, size_t minCount, size_t maxCount) {
    if (!v.isArray() || v.size() < minCount || v.size() > maxCount)
        return c.fail(v, "expected an array of " + std::to_string(minCount) + " numbers");
    for (size_t i = 0; i < v.size(); ++i) {
        const Value& e = v.asArray()[i];
        if (!e.isNumber()) return c.fail(e, "expected a number");
        out[i] = static_cast<float>(e.asDouble());
    }
    return true;
}

static int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

bool Codec<Color>::read(Color& out, const Value& v, ReadContext& c) {
    if (v.isString()) {
        const std::string& s = v.asString();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float ch[4] = {1, 1, 1, 1};
            // Each pass takes two hex digits: "#ff8000" gives 1, 128/255 (about 0.5) and 0, then
            // the loop ends and alpha keeps its preset 1.
            for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
                int hi = hexDigit(s[1 + i * 2]), lo = hexDigit(s[2 + i * 2]);
                if (hi < 0 || lo < 0) return c.fail(v, "bad colour '" + s + "'");
                ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            out = {ch[0], ch[1], ch[2], ch[3]};
            return true;
        }
        return c.fail(v, "colours are \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
    }
    float ch[4] = {1, 1, 1, 1};
    if (!readFloats(v, c, ch, 3, 4)) return false;
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

// True means queued, not resolved. The file, line and object path are stored with the fixup
// because this context is no longer at hand when it runs.
bool readObjectPath(const Value& v, ReadContext& c, std::function<std::string(GameObject*)> apply) {
    if (!v.isString())
        return c.fail(v, std::string("expected an object path, got ") + v.kindName());
    if (!c.fixups) return c.fail(v, "object references can't be set here");
    c.fixups->push_back(
        {v.asString(), c.prefabRoot, c.file, v.line(), c.objectPath, std::move(apply)});
    return true;
}

bool Codec<Ref<GameObject>>::read(Ref<GameObject>& out, const Value& v, ReadContext& c) {
    if (v.isNull()) {
        out.reset();
        return true;
    }
    // The callback keeps the field's address, so the field must not move or be freed before the
    // fixups run.
    Ref<GameObject>* target = &out;
    return readObjectPath(v, c, [target](GameObject* o) {
        *target = o;
        return std::string();
    });
}

}  // namespace engine
