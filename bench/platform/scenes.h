#pragma once
// Benchmark scenes built in code: a room and a town of primitives with a handful of
// materials, and a screen of UI widgets.
#include <cstdlib>
#include <string>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace bench_scenes {

// The main camera where given, and the sun.
inline void cameraAndSun(engine::World& w, engine::Vec3 position, engine::Vec3 angles) {
    engine::GameObject* cam = w.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<engine::Camera>();
    cam->transform().setPosition(position);
    cam->transform().setEulerAngles(angles);
    engine::GameObject* sun = w.createObject("Sun");
    sun->addComponent<engine::Light>();
    sun->transform().setEulerAngles({50, -30, 0});
}

// Primitive number `i`: the six kinds in turn, coloured with one of `materials` materials.
inline engine::GameObject* primitive(engine::World& w, int i, int materials) {
    engine::GameObject* o = w.createObject("P" + std::to_string(i));
    auto* r = o->addComponent<engine::MeshRenderer>();
    r->mesh = static_cast<engine::PrimitiveMesh>(i % engine::kPrimitiveMeshCount);
    int m = i % materials;
    r->material().color = {0.3f + 0.7f * static_cast<float>(m % 5) / 4.0f,
                           0.3f + 0.7f * static_cast<float>(m / 5 % 4) / 3.0f, 0.5f, 1};
    return o;
}

// `count` primitives of the six kinds in a grid in front of the main camera, coloured
// with `materials` different materials.
inline void primitives(engine::World& w, int count, int materials) {
    cameraAndSun(w, {0, 12, -30}, {25, 0, 0});
    int side = 1;
    while (side * side < count)
        ++side;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* o = primitive(w, i, materials);
        float x = static_cast<float>(i % side) - side / 2.0f;
        float z = static_cast<float>(i / side);
        o->transform().setPosition({x * 1.5f, 0.5f, z * 1.5f});
        o->transform().setEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
    }
}

// A town as the player sees it: `count` primitives of every kind and size spread over a
// 240 m square (houses, cars, lamps, benches...), a first-person camera in the middle at
// eye height, and a ground plane.
inline void town(engine::World& w, int count, int materials) {
    cameraAndSun(w, {0, 1.7f, 0}, {5, 30, 0});
    engine::GameObject* ground = w.createObject("Ground");
    ground->addComponent<engine::MeshRenderer>()->mesh = engine::PrimitiveMesh::Plane;
    ground->transform().setLocalScale({24, 1, 24});
    uint32_t seed = 12345;
    auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1 << 24);
    };
    for (int i = 0; i < count; ++i) {
        engine::GameObject* o = primitive(w, i, materials);
        engine::Vec3 size{0.5f + rnd() * 3, 0.5f + rnd() * 3, 0.5f + rnd() * 3};
        o->transform().setLocalScale(size);
        o->transform().setPosition({(rnd() - 0.5f) * 240, size.y * 0.5f, (rnd() - 0.5f) * 240});
        o->transform().setEulerAngles({0, rnd() * 360, 0});
    }
}

// `count` widgets: buttons, each an image with a label, in rows across the screen.
inline void widgets(engine::World& w, int count) {
    engine::GameObject* canvasObj = w.createObject("Canvas");
    canvasObj->addComponent<engine::Canvas>();
    canvasObj->addComponent<engine::RectTransform>()->stretch();
    for (int i = 0; i < count / 2; ++i) {
        engine::GameObject* b = w.createObject("B" + std::to_string(i), canvasObj);
        auto* rt = b->addComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        rt->sizeDelta = {120, 40};
        rt->anchoredPosition = {10.0f + static_cast<float>(i % 10) * 126,
                                -10.0f - static_cast<float>(i / 10) * 46};
        b->addComponent<engine::Image>()->color = {0.9f, 0.6f, 0.2f, 1};
        b->addComponent<engine::Button>();
        engine::GameObject* label = w.createObject("Label", b);
        label->addComponent<engine::RectTransform>()->stretch();
        auto* t = label->addComponent<engine::Text>();
        t->text = "Item " + std::to_string(i);
        t->fontSize = 18;
        t->alignment = engine::TextAnchor::MiddleCenter;
    }
}

}  // namespace bench_scenes
