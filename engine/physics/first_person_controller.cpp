/*
 * Turns one frame of input into a head rotation and a walking velocity. Axes, keys and mouse are
 * summed first, then the look is applied, and only then is the walking direction read from the
 * head, so a step follows the same frame's turn. The velocity goes to the CharacterController when
 * there is one.
 */
#include "engine/physics/first_person_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"

namespace engine {

// Rescaling to length 1 keeps walking speed independent of pitch: looking 60 degrees down leaves a
// level part of only 0.5.
static Vec3 flat(Vec3 v) {
    return normalize(Vec3{v.x, 0, v.z});
}

void FirstPersonController::update(float dt) {
    const Input* in = world().get<Input>();
    GameObject* head = gameObject().child(0);

    float walkX = 0, walkZ = 0, lookX = 0, lookY = 0;
    Vec2 mouse;
    // Without an Input everything stays zero, yet simpleMove below still runs, so gravity keeps
    // acting.
    if (in) {
        walkX = in->axis("Horizontal");
        walkZ = in->axis("Vertical");
        if (keyboard) {
            if (in->key(Key::D) || in->key(Key::Right)) walkX += 1;
            if (in->key(Key::A) || in->key(Key::Left)) walkX -= 1;
            if (in->key(Key::W) || in->key(Key::Up)) walkZ += 1;
            if (in->key(Key::S) || in->key(Key::Down)) walkZ -= 1;
        }
        lookX = in->axis("LookX");
        lookY = in->axis("LookY");
        if (mouseLook) {
            mouse = in->mouseDelta() * in->lookScale();
            if (in->invertLook()) mouse.y = -mouse.y;
        }
    }

    // With no child to serve as head, the object itself turns.
    Transform& look = head ? head->transform() : transform();
    float yawTurn = lookX * lookSensitivity + mouse.x * mouseSensitivity;
    // Positive pitch looks down, hence the minus: a LookY of 2 at sensitivity 1 turns the pitch by
    // -2, upward.
    float pitchTurn = -lookY * lookSensitivity + mouse.y * mouseSensitivity;
    // With no turn the rotation is left untouched, so one set by game code stays as it is, even
    // outside the pitch limits.
    if (yawTurn != 0 || pitchTurn != 0) {
        Vec3 e = look.localEulerAngles();
        // The clamp needs a signed angle: 350 instead of -10 would be cut to maxPitch and throw
        // the view downward.
        float pitch = std::clamp(signedDegrees(e.x) + pitchTurn, minPitch, maxPitch);
        look.setLocalRotation(Quat::euler(pitch, e.y + yawTurn, e.z));
    }

    Vec2 stick{walkX, walkZ};
    // W and D together give (1, 1), cut to about 0.71 each, so diagonals are no faster. Shorter
    // inputs keep their length for slow walking.
    if (stick.length() > 1) stick = stick * (1.0f / stick.length());
    Vec3 forward = flat(look.forward());
    Vec3 right = flat(look.right());
    Vec3 velocity = (forward * stick.y + right * stick.x) * walkSpeed;

    if (auto* cc = gameObject().getComponent<CharacterController>()) {
        // A switched-off movement capsule means the character is being held in place.
        if (cc->isActiveAndEnabled()) cc->simpleMove(velocity, dt);
    } else {
        // Moves the object directly, with neither collision nor gravity.
        transform().setPosition(transform().position() + velocity * dt);
    }
}

void FirstPersonController::describe(TypeBuilder<FirstPersonController>& t) {
    t.field("walkSpeed", &FirstPersonController::walkSpeed)
        .field("lookSensitivity", &FirstPersonController::lookSensitivity)
        .field("mouseSensitivity", &FirstPersonController::mouseSensitivity)
        .field("minPitch", &FirstPersonController::minPitch)
        .field("maxPitch", &FirstPersonController::maxPitch)
        .field("keyboard", &FirstPersonController::keyboard)
        .field("mouseLook", &FirstPersonController::mouseLook);
}

}  // namespace engine
