// Textures decoded ahead on the spare thread: the same pixels as a decode on the spot, a
// broken file's reason kept for the loader's message, each taken once, files added later
// fetched too, and the scene scan finding the pictures a scene names.
#include "engine/render/texture_prefetch.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/test_world.h"

namespace {

// Pairs a background fetch with a decode made directly in the test, so the expected picture is
// computed rather than stored. The first two tests follow one order: name the paths, wait with
// finish(), then take results. A taken result is an optional-like entry that holds either a
// texture or an error text. The last test fetches nothing and only scans scene text for picture
// paths.
const std::string kAssets = std::string(CAFE_SOURCE_DIR) + "/assets/";

TEST(TexturePrefetch, GivesWhatADecodeOnTheSpotGivesOnceAndKeepsTheReasonOfAFailure) {
    testing_support::TempDir dir;
    std::string broken = dir.path() + "/broken.png";
    std::ofstream(broken) << "not a picture";
    std::string good = kAssets + "textures/ui/circle.png";
    std::string missing = dir.path() + "/missing.png";
    engine::TexturePrefetch ahead({good, broken, missing});
    // A path nobody named gives no entry at all, unlike a failed fetch, which gives an entry with
    // a null texture.
    EXPECT_FALSE(ahead.take(dir.path() + "/never-asked.png"));
    ahead.finish();

    auto fetched = ahead.take(good);
    ASSERT_TRUE(fetched && fetched->texture);
    auto bytes = engine::readFile(good);
    std::string error;
    auto direct = engine::decodeTexture(*bytes, error);
    ASSERT_TRUE(direct);
    EXPECT_EQ(fetched->texture->width(), direct->width());
    EXPECT_EQ(fetched->texture->height(), direct->height());
    EXPECT_EQ(fetched->texture->pixels(), direct->pixels());
    EXPECT_FALSE(ahead.take(good)) << "taken once";

    auto bad = ahead.take(broken);
    ASSERT_TRUE(bad);
    EXPECT_FALSE(bad->texture);
    EXPECT_NE(bad->error.find("not a readable image"), std::string::npos) << bad->error;
    auto none = ahead.take(missing);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->error, "can't read the file");
}

TEST(TexturePrefetch, FetchesFilesAddedLaterAndNoneTwice) {
    std::string first = kAssets + "textures/ui/circle.png";
    std::string later = kAssets + "textures/ui/coin.png";
    engine::TexturePrefetch ahead({first});
    ahead.finish();
    ASSERT_TRUE(ahead.take(first));
    // The first path is named again after its result was taken, so only the second may bring a new
    // entry.
    ahead.add({first, later});
    ahead.finish();
    EXPECT_FALSE(ahead.take(first)) << "already taken: not fetched again";
    auto fetched = ahead.take(later);
    ASSERT_TRUE(fetched && fetched->texture) << (fetched ? fetched->error : "not fetched");
    EXPECT_GT(fetched->texture->width(), 0);
}

TEST(TexturePrefetch, FindsThePicturesAFileNames) {
    auto names = engine::imagesNamedIn(
        R"({"sprite": "textures/ui/a.png", "b": {"image": "textures/ui/b.png"},)"
        R"( "again": "textures/ui/a.png", "text": "not a picture", "up": "../x.png"})");
    // Four strings could mislead the scan: the repeated a.png adds nothing, plain text is ignored,
    // and ../x.png is left out despite its ending.
    EXPECT_EQ(names, (std::vector<std::string>{"textures/ui/a.png", "textures/ui/b.png"}));
    auto menu = engine::readFile(kAssets + "scenes/MainMenu.json");
    ASSERT_TRUE(menu);
    EXPECT_FALSE(engine::imagesNamedIn(*menu).empty());
}

}  // namespace
