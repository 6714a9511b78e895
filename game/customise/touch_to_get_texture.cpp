/*
 * Turns a touch on a decorable surface into a list of texture buttons, and a press on one into the
 * surface's new look. update filters the touch and casts its ray, ListPalette replaces the old
 * buttons with copies of the template, and AddListener ties each copy to CallTexture. The palette
 * comes from the surface's GetTextures, and the index stored on a press is what that component
 * reads at the next scene start.
 */
#include "game/customise/touch_to_get_texture.h"

#include <cctype>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "game/customise/get_textures.h"
#include "game/customise/surfaces.h"

namespace game {

void TouchToGetTexture::awake() {
    // The first picker to wake keeps the shared reference; a second one leaves it alone.
    if (!instance) instance = this;
}

void TouchToGetTexture::onDestroy() {
    // Only the holder clears the reference, so destroying a second picker does not take it from
    // the first.
    if (instance.get() == this) instance.reset();
}

bool TouchToGetTexture::touchBeganOnUi(int touchId) const {
    auto* events = world().get<engine::EventSystem>();
    // With no event system in the world no touch counts as a UI touch.
    return events && events->isPointerOverUi(touchId);
}

void TouchToGetTexture::update(float) {
    auto* input = world().get<engine::Input>();
    if (!input || input->touchCount() == 0) return;
    const engine::Touch& touch = input->touch(0);
    // Only the first touch is looked at, and only in its Began phase, so holding or dragging a
    // finger does not rebuild the list.
    if (touch.phase != engine::TouchPhase::Began) return;
    if (touchBeganOnUi(touch.id)) return;
    engine::Camera* camera = engine::Camera::main(world());
    if (!camera) return;
    // Trigger volumes (the edit zone the player stands in) are invisible: the touch goes
    // through them to what the player sees.
    auto hit =
        engine::raycast(world(), camera->screenPointToRay(touch.position), engine::kMaxRayDistance,
                        engine::kDefaultRaycastLayers, engine::QueryTriggers::Ignore);
    if (!hit || !hit->collider) return;
    engine::GameObject& surface = hit->collider->gameObject();
    if (!surface.compareTag("Editable")) return;
    ListPalette(surface);
}

namespace {

// What a choice button calls its texture: the file's name without the surface it belongs
// to, words split where the name's capitals start one ("Floor_BlueTiles" is "Blue Tiles").
std::string choiceName(const engine::Texture* t) {
    if (!t) return "(missing)";
    std::string stem = t->name();
    // The folder goes first: in "Cafe_Floor/Floor_BlueTiles.png" the search for the first
    // underscore below would otherwise stop inside the folder's name.
    if (size_t slash = stem.find_last_of('/'); slash != std::string::npos) stem.erase(0, slash + 1);
    if (size_t dot = stem.rfind('.'); dot != std::string::npos) stem.erase(dot);
    if (size_t under = stem.find('_'); under != std::string::npos) stem.erase(0, under + 1);
    std::string out;
    for (size_t i = 0; i < stem.size(); ++i) {
        char c = stem[i];
        if (c == '_') c = ' ';
        // A space goes in only between a lower-case letter and a capital. "Old_Oak" becomes "Old
        // Oak" with a single space, because the character before the second O is an underscore,
        // and a run of capitals such as "PVC" stays together.
        bool wordStart = std::isupper(static_cast<unsigned char>(c)) && i > 0 &&
                         std::islower(static_cast<unsigned char>(stem[i - 1]));
        if (wordStart) out += ' ';
        out += c;
    }
    return out;
}

}  // namespace

void TouchToGetTexture::ListPalette(engine::GameObject& surface) {
    // Cleared before any check, so a surface with no palette or an empty one does not leave
    // another surface's choices on show.
    DeleteAllButtons();
    auto* palette = surface.getComponent<GetTextures>();
    if (!palette) {
        world().log().warning("Surface '" + surface.name() + "' has no palette to choose from");
        return;
    }
    size_t n = palette->textures.size();
    if (n == 0) return;
    if (!panel || !button) {
        world().log().error("The texture picker has no panel or no button template to list '" +
                            surface.name() + "' in");
        return;
    }
    engine::Ref<engine::GameObject> target = &surface;
    for (size_t i = 0; i < n; ++i) {
        engine::GameObject* copy = world().instantiate(button->gameObject(), panel.get());
        // Placed by the panel's layout alone, with no offset or turn of its own.
        copy->transform().setLocalPosition({0, 0, 0});
        copy->transform().setLocalRotation(engine::Quat::identity());
        copy->setActive(true);
        if (auto* picture = copy->getComponentInChildren<engine::RawImage>(true))
            picture->texture = palette->textures[i];
        if (auto* name = copy->getComponentInChildren<engine::Text>(true))
            name->text = choiceName(palette->textures[i].get());
        auto* choice = copy->getComponent<engine::Button>();
        if (!choice) choice = copy->getComponentInChildren<engine::Button>(true);
        // The index is the position in the palette, empty entries included, because
        // GetTextures::start uses the stored number on the same list.
        AddListener(choice, palette->textures[i], target.get(), static_cast<int>(i));
    }
}

void TouchToGetTexture::DeleteAllButtons() {
    if (!panel) return;
    // The template is spared in case it sits in the panel; destroying it would leave ListPalette
    // nothing to copy.
    const engine::GameObject* keep = button ? &button->gameObject() : nullptr;
    for (const auto& child : panel->children())
        if (child.get() != keep) world().destroy(child.get());
}

void TouchToGetTexture::AddListener(engine::Button* b, engine::AssetRef<engine::Texture> t,
                                    engine::GameObject* g, int i) {
    if (!b) return;
    // The listener can outlive both the picker and the surface, so it holds references and checks
    // them at the press rather than keeping bare pointers.
    engine::Ref<TouchToGetTexture> self = this;
    engine::Ref<engine::GameObject> surface = g;
    b->onClick.addListener([self, surface, t, i] {
        if (self && surface) self->CallTexture(t, surface.get(), i);
    });
}

void TouchToGetTexture::CallTexture(const engine::AssetRef<engine::Texture>& t,
                                    engine::GameObject* g, int i) {
    if (!g) return;
    if (auto* renderer = g->getComponent<engine::MeshRenderer>())
        renderer->material().setMainTexture(t);
    else
        world().log().warning("Surface '" + g->name() + "' has no renderer to show a texture");
    // Stored under the surface's object name, even when there was no renderer to show the texture.
    world().prefs().setInt(surfaces::choicePreference(g->name()), i);
}

void TouchToGetTexture::describe(engine::TypeBuilder<TouchToGetTexture>& t) {
    t.field("panel", &TouchToGetTexture::panel)
        .field("button", &TouchToGetTexture::button)
        .op("DeleteAllButtons", &TouchToGetTexture::DeleteAllButtons)
        .statics("instance", [] { return instance; });
}

}  // namespace game
