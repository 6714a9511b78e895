// Every scene and prefab the game ships is built, with every reference resolved.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/setup.h"
#include "game/game_setup.h"
#include "tests/support/test_world.h"

namespace {

std::string assetsRoot() {
    return std::string(CAFE_SOURCE_DIR) + "/assets";
}

std::vector<std::string> filesUnder(const std::string& folder) {
    std::vector<std::string> out;
    std::string root = assetsRoot();
    if (!std::filesystem::exists(root + "/" + folder)) return out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root + "/" + folder))
        if (e.is_regular_file() && e.path().extension() == ".json")
            out.push_back(std::filesystem::relative(e.path(), root).string());
    std::sort(out.begin(), out.end());
    return out;
}

struct AssetFiles : ::testing::TestWithParam<std::string> {};

std::string nameOf(const ::testing::TestParamInfo<std::string>& info) {
    std::string n = info.param;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

}  // namespace

TEST_P(AssetFiles, BuildsWithEveryReferenceResolved) {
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
    if (file.rfind("scenes/", 0) == 0) {
        std::string name = std::filesystem::path(file).stem().string();
        engine::LoadError error;
        auto scene = world.buildScene(name, error);
        EXPECT_TRUE(scene) << error.describe();
    } else {
        world.loadScene("Boot");
        EXPECT_NE(world.instantiatePrefab(file), nullptr) << world.log().linesSince(0).back().text;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, AssetFiles, ::testing::ValuesIn([] {
                             auto files = filesUnder("scenes");
                             for (auto& p : filesUnder("prefabs"))
                                 files.push_back(p);
                             return files;
                         }()),
                         nameOf);
