// Every file the game ships under assets/ loads: scenes and prefabs are built with every
// reference resolved, the record, sounds and pictures are read without a complaint.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "engine/audio/audio_clip.h"
#include "engine/core/json.h"
#include "engine/render/model.h"
#include "engine/render/texture.h"
#include "engine/setup.h"
#include "game/game_setup.h"
#include "game/state/game_data.h"
#include "tests/support/test_world.h"

namespace {

std::string assetsRoot() {
    return std::string(CAFE_SOURCE_DIR) + "/assets";
}

// Returns paths relative to the assets folder, since the loaders take them in that form and the
// test picks its check by the first folder in the path. The extension match is exact and
// case-sensitive; files with other extensions are passed over.
std::vector<std::string> shippedFiles() {
    std::vector<std::string> out;
    std::string root = assetsRoot();
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        std::string ext = e.path().extension().string();
        if (ext == ".json" || ext == ".wav" || ext == ".png" || ext == ".glb")
            out.push_back(std::filesystem::relative(e.path(), root).string());
    }
    // Directory iteration has no fixed order; sorting keeps the cases in the same order on every
    // run.
    std::sort(out.begin(), out.end());
    return out;
}

// GoogleTest takes only letters, digits and underscores in these names, so "data/GameData.json"
// becomes "data_GameData_json". Names must also be unique, so two paths that differ only in
// punctuation would clash.
std::string nameOf(const ::testing::TestParamInfo<std::string>& info) {
    std::string n = info.param;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

struct AssetFiles : ::testing::TestWithParam<std::string> {};

}  // namespace

// Each file gets a world of its own, so the log read at the end holds nothing from other files.
// The folder decides the check first, and the extension only for files outside scenes, prefabs and
// data.
TEST_P(AssetFiles, LoadsWithoutAComplaint) {
    engine::Registry registry;
    engine::registerEngineTypes(registry);
    game::registerGameTypes(registry);
    engine::WorldConfig cfg;
    cfg.assetsRoot = assetsRoot();
    cfg.echoLog = false;
    engine::World world(registry, cfg);
    engine::installEngine(world);
    game::installGame(world);
    const std::string& file = GetParam();
    std::string folder = file.substr(0, file.find('/'));
    std::string error;
    if (folder == "scenes") {
        engine::LoadError loadError;
        auto scene = world.buildScene(std::filesystem::path(file).stem().string(), loadError);
        EXPECT_TRUE(scene) << loadError.describe();
    } else if (folder == "prefabs") {
        // The prefab is instantiated into a loaded scene, so the startup scene must load first; an
        // error it logs fails this case too.
        ASSERT_TRUE(world.loadScene(game::kStartupScene)) << world.lastSceneError();
        EXPECT_NE(world.instantiatePrefab(file), nullptr) << world.log().linesSince(0).back().text;
    } else if (folder == "data") {
        EXPECT_TRUE(world.assets().load<game::GameData>(file, &error)) << error;
    } else if (file.ends_with(".wav")) {
        EXPECT_TRUE(world.assets().load<engine::AudioClip>(file, &error)) << error;
    } else if (file.ends_with(".glb")) {
        // A model that loads but is empty counts as a failure as well.
        auto model = world.assets().load<engine::Model>(file, &error);
        EXPECT_TRUE(model && !model->empty()) << error;
    } else if (file.ends_with(".png")) {
        EXPECT_TRUE(world.assets().load<engine::Texture>(file, &error)) << error;
    } else {
        auto text = world.assets().readText(file);
        ASSERT_TRUE(text);
        engine::JsonOptions opt;
        opt.allowComments = true;
        auto parsed = engine::parseJson(*text, opt);
        EXPECT_TRUE(parsed.ok()) << parsed.describe();
    }
    // Models are read only when drawn: every one a scene or prefab names must read too.
    if (folder == "scenes" || folder == "prefabs") {
        std::string text = world.assets().readText(file).value_or("");
        // Captures the quoted text after a "model" key, whatever the spacing around the colon. It
        // is static so that the pattern is compiled once for all cases.
        static const std::regex ref(R"re("model"\s*:\s*"([^"]+)")re");
        for (std::sregex_iterator it(text.begin(), text.end(), ref), end; it != end; ++it) {
            auto model = world.assets().load<engine::Model>((*it)[1].str());
            EXPECT_TRUE(model && !model->empty()) << (*it)[1].str();
        }
    }
    // Loaders stand in a placeholder for a broken file, and say so in the log.
    for (const auto& line : world.log().linesSince(0))
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

INSTANTIATE_TEST_SUITE_P(Shipped, AssetFiles, ::testing::ValuesIn(shippedFiles()), nameOf);
