/*
 * Fills a surface's palette when the scene starts and puts the player's chosen texture back on it.
 * start finds the record, lets surfaces::textureList pick the list by the object's name, and
 * passes it to UpdateTexture. The index it then reads is the one TouchToGetTexture::CallTexture
 * stored, so palette positions must match the list's order.
 */
#include "game/customise/get_textures.h"

#include "engine/core/world.h"
#include "game/customise/surfaces.h"
#include "game/state/game_manager.h"

namespace game {

void GetTextures::start() {
    const std::string& surface = gameObject().name();
    // The run's one record: the game manager's, else the record asset every scene names.
    GameManager* gm = GameManager::instance.get();
    GameData* data = gm && gm->Gdata ? gm->Gdata.get()
                                     : world().assets().load<GameData>(kStartingRecordPath).get();
    if (!data)
        world().log().error("Surface '" + surface +
                            "' has no player record to take its textures from");
    else if (std::vector<std::string>* owned = surfaces::textureList(*data, surface))
        UpdateTexture(*owned);
    else
        world().log().warning("'" + surface + "' is no café surface: it keeps its own look");

    // With no choice stored yet the index is 0, so the first owned texture is shown if there is
    // one.
    int index = world().prefs().getInt(surfaces::choicePreference(surface), 0);
    rend = gameObject().getComponent<engine::MeshRenderer>();
    if (!rend) {
        world().log().warning("Surface '" + surface + "' has no renderer to show its texture");
        return;
    }
    if (index >= 0 && static_cast<size_t>(index) < textures.size())
        rend->material().setMainTexture(textures[static_cast<size_t>(index)]);
}

// Adds to the palette without clearing it: a second call with the same names lists them twice
// unless RemoveTexture runs first.
void GetTextures::UpdateTexture(const std::vector<std::string>& s) {
    const std::string& surface = gameObject().name();
    engine::AssetStore& assets = world().assets();
    for (const std::string& name : s) {
        if (!surfaces::isSafeTextureName(name)) {
            world().log().warning("Texture name '" + name + "' of '" + surface +
                                  "' is not a file name: its palette entry is empty");
            // The empty entry holds the position. If the second of three names is unusable, the
            // third still has index 2, as a stored choice expects.
            textures.emplace_back();
            continue;
        }
        std::string file = surfaces::textureFile(surface, name);
        if (!assets.exists(file)) {
            world().log().warning("Texture " + surfaces::resourcePath(surface, name) +
                                  " is missing (" + file + "): its palette entry is empty");
            textures.emplace_back();
            continue;
        }
        textures.push_back(assets.load<engine::Texture>(file));
    }
}

// Empties the palette only; the surface's present look and its stored choice stay.
void GetTextures::RemoveTexture() {
    textures.clear();
}

void GetTextures::describe(engine::TypeBuilder<GetTextures>& t) {
    t.field("textures", &GetTextures::textures)
        .field("rend", &GetTextures::rend)
        .op("RemoveTexture", &GetTextures::RemoveTexture);
}

}  // namespace game
