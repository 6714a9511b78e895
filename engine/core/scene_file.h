#pragma once
// Scene and prefab files, read into a flat blueprint that the world then builds.
//
// A scene file:   { "objects": [ OBJECT, ... ] }
// A prefab file:  OBJECT
// OBJECT:         { "name": "Door", "tag": "Interactable", "layer": "ThingToDisplay",
//                   "active": true, "position": [x,y,z], "rotation": [ex,ey,ez] (degrees),
//                   "scale": [x,y,z],
//                   "components": [ { "type": "BoxCollider", "enabled": true, FIELD: VALUE } ],
//                   "children": [ OBJECT, ... ] }
//   or a prefab instance:
//                 { "prefab": "prefabs/pc.json", any of the keys above (they replace the
//                   prefab's; "components" merge into the prefab's component of the same
//                   type), "override": { "Child/Path": { keys as above } } }
// Object references in fields are paths from the scene root ("Canvas/WinPanel"), or from the
// prefab instance's root when they start with "./". Files may hold // comments.
// Reading happens off the main thread during background loads: it touches no world state.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/core/value.h"

namespace engine {

class AssetStore;

struct FieldSpec {
    std::string name;
    Value value;
    std::string file;
};

struct ComponentSpec {
    std::string type;
    bool enabled = true;
    std::vector<FieldSpec> fields;
    std::string file;
    int line = 0;
};

struct ObjectSpec {
    std::string name;
    std::string tag = "Untagged";
    Value layer;  // a name or a number; null for the default layer
    bool active = true;
    Vec3 position{};
    Vec3 rotation{};  // Euler degrees
    Vec3 scale{1, 1, 1};
    std::vector<ComponentSpec> components;
    int parent = -1;      // index in the blueprint; parents come before their children
    int prefabRoot = -1;  // where "./" paths start
    std::string file;
    int line = 0;
};

struct Blueprint {
    std::string file;
    std::vector<ObjectSpec> objects;  // depth first
};

struct BlueprintResult {
    Blueprint blueprint;
    LoadError error;
    bool ok() const { return error.empty(); }
};

// `file` is a path under the assets folder, like "scenes/MainMenu.json".
BlueprintResult readSceneFile(const AssetStore& assets, const std::string& file);
BlueprintResult readPrefabFile(const AssetStore& assets, const std::string& file);

// The path of a blueprint object ("Canvas/WinPanel"), for messages.
std::string blueprintPath(const Blueprint& bp, int index);

}  // namespace engine
