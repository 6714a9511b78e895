#pragma once
// How the driver shows and finds things: object summaries, "Type.member[i].sub" fields,
// objects named by path or by field.
#include <string>

#include "engine/core/type_registry.h"
#include "engine/core/value.h"
#include "engine/core/world.h"

namespace cafe {

// {"path", "active", "activeInHierarchy", "tag", "layer", "position", "euler", "components"},
// and "texture" (the main texture's path, or null) for objects with a mesh renderer.
engine::Value describeObject(const engine::World& world, const engine::GameObject& object);
// The object's summary plus "type" and "enabled".
engine::Value describeComponent(const engine::World& world, const engine::Component& component);
engine::WriteContext writeContext(const engine::World& world);

// The live component of a type: the first active one, else the first one at all.
engine::Component* liveComponent(const engine::World& world, const engine::TypeInfo& type);
const engine::TypeInfo& typeNamed(const engine::World& world, const std::string& name);

// "UIManager.WinPanel", "LevelSelection.LockButtons[3]", "GamePlayHandler.GameLevel[2].Time".
engine::Value readField(const engine::World& world, const std::string& spec);

// An object named by "path" (from the scene root; a bare name when exactly one object has
// it) or by "field" (a reference field). `uiOnly`/`worldOnly` narrow bare names.
enum class ObjectKind { Any, Ui, World };
engine::GameObject* objectFromInput(engine::World& world, const engine::Value& input,
                                    ObjectKind kind = ObjectKind::Any);
engine::GameObject* objectByPath(engine::World& world, const std::string& path, ObjectKind kind);
bool isUiObject(const engine::World& world, const engine::GameObject& object);

}  // namespace cafe
