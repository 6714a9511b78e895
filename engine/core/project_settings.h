#pragma once
// The project's layer names and known tags, shared by every scene of one game.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.h"

namespace engine {

// Layer names (32 slots) and the known tags, from assets/settings/project.json.
class ProjectSettings {
  public:
    ProjectSettings();
    int layer(std::string_view name) const;  // -1 when unknown
    const std::string& layerName(int index) const;
    bool knowsTag(std::string_view tag) const;
    void setLayer(int index, std::string name) {
        layers_.at(static_cast<size_t>(index)) = std::move(name);
    }
    void addTag(std::string tag) { tags_.push_back(std::move(tag)); }
    // Reads {"layers": {"8": "ThingToDisplay"}, "tags": ["Player"]}. Empty text on success.
    std::string load(const Value& v);

  private:
    std::array<std::string, 32> layers_;
    std::vector<std::string> tags_;
};

}  // namespace engine
