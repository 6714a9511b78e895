#pragma once
// The edit-mode surface picker. Its object is switched on only in edit mode; while it is
// on, a touch that begins on a café surface (a collider tagged "Editable") lists that
// surface's palette in `panel` as copies of the `button` template, one per palette entry,
// each showing its texture. Pressing one puts that texture on the surface at once and keeps
// the choice in the surface's named preference, so the next scene start shows it again.
//
// The touch's ray passes through trigger volumes, which nobody sees. A touch that begins on
// the user interface belongs to it (a choice button, the exit button): it is no surface
// touch, so pressing a choice never clears the list it is in.
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_builder.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"

namespace game {

class GetTextures;

class TouchToGetTexture : public engine::Component {
  public:
    static inline engine::Ref<TouchToGetTexture> instance;

    engine::Ref<engine::GameObject> panel;  // where the choice buttons are listed
    // The template of one choice: a button with a raw image that shows a texture. It lives
    // outside `panel` (and is left alone if it doesn't).
    engine::Ref<engine::Button> button;

    void awake() override;
    void onDestroy() override;
    void update(float dt) override;

    // Destroys every choice button in `panel`.
    void DeleteAllButtons();
    // Lists the palette of a touched surface (what a touch on it does).
    void ListPalette(engine::GameObject& surface);
    void AddListener(engine::Button* b, engine::AssetRef<engine::Texture> t, engine::GameObject* g,
                     int i);
    void CallTexture(const engine::AssetRef<engine::Texture>& t, engine::GameObject* g, int i);

    static void describe(engine::TypeBuilder<TouchToGetTexture>& t);

  private:
    bool touchBeganOnUi(int touchId) const;
};

}  // namespace game
