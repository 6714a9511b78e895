/*
 * Holds the layer names and the tags, starting from a built-in set that load() extends from a
 * settings value. Layers can be looked up both ways, with -1 or an empty name when there is no
 * match.
 */
#include "engine/core/project_settings.h"

#include <algorithm>
#include <charconv>

namespace engine {

ProjectSettings::ProjectSettings() {
    // Index 3 and those from 6 up get no name here.
    layers_[0] = "Default";
    layers_[1] = "TransparentFX";
    layers_[2] = "Ignore Raycast";
    layers_[4] = "Water";
    layers_[5] = "UI";
    tags_ = {"Untagged", "MainCamera", "Player", "Respawn", "Finish", "EditorOnly"};
}

// Unnamed slots are skipped, or an empty name would match the first of them. If two layers share a
// name, the lower index wins.
int ProjectSettings::layer(std::string_view name) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (!layers_[i].empty() && layers_[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& ProjectSettings::layerName(int index) const {
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    return index >= 0 && index < 32 ? layers_[static_cast<size_t>(index)] : none;
}

bool ProjectSettings::knowsTag(std::string_view tag) const {
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

// Returns the error text, or an empty string on success. Entries read before a bad one stay
// applied.
std::string ProjectSettings::load(const Value& v) {
    if (const Value* layers = v.find("layers")) {
        if (!layers->isObject()) return "\"layers\" takes an object of index -> name";
        for (const auto& [k, name] : layers->asObject()) {
            int idx = -1;
            auto [end, ec] = std::from_chars(k.data(), k.data() + k.size(), idx);
            // The whole key must be a number: "8" is taken, "8x" and an empty key are refused.
            if (ec != std::errc() || end != k.data() + k.size()) idx = -1;
            if (idx < 0 || idx > 31 || !name.isString()) return "bad layer entry '" + k + "'";
            layers_[static_cast<size_t>(idx)] = name.asString();
        }
    }
    if (const Value* tags = v.find("tags")) {
        if (!tags->isArray()) return "\"tags\" takes an array of names";
        for (const Value& t : tags->asArray()) {
            if (!t.isString()) return "tags are strings";
            // A tag already known, built-in or repeated, is not added twice.
            if (!knowsTag(t.asString())) tags_.push_back(t.asString());
        }
    }
    return {};
}

}  // namespace engine
