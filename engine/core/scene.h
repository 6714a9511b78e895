#pragma once
// A loaded scene: the roots of its object hierarchy. The world owns scenes; a scene owns its
// roots. The persistent scene holds the objects that survive scene changes.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class Scene {
  public:
    Scene(std::string name, std::string file) : name_(std::move(name)), file_(std::move(file)) {}

    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    bool isActivated() const { return activated_; }
    bool isPersistent() const { return persistent_; }
    size_t objectCount() const;
    GameObject* findByPath(std::string_view path) const;

  private:
    friend class World;
    friend class GameObject;
    friend class SceneBuilder;
    std::string name_;
    std::string file_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    bool activated_ = false;
    bool persistent_ = false;
};

// Where a scene or prefab file went wrong: "file:line: object/path: message".
struct LoadError {
    std::string file;
    int line = 0;
    std::string objectPath;
    std::string message;
    bool empty() const { return message.empty(); }
    std::string describe() const;
};

}  // namespace engine
