// The shipped settings agree: the embedded server serves the title the cloud profile logs
// in with, and the start-up scene brings the server clock.
#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/core/json.h"

namespace {

engine::Value readAsset(const std::string& path) {
    // A file that can't be read is reported here and then parsed as empty text, so the helper
    // still returns a value.
    auto text = engine::readFile(std::string(CAFE_SOURCE_DIR) + "/assets/" + path);
    EXPECT_TRUE(text) << path;
    engine::JsonOptions o;
    o.allowComments = true;
    engine::JsonResult r = engine::parseJson(text.value_or(""), o);
    EXPECT_TRUE(r.ok()) << path << ": " << r.describe();
    return r.value;
}

// Returns the first component of that type in object order, or null if there is none. The result
// points into the scene, which must outlive it.
const engine::Value* component(const engine::Value& scene, const std::string& type) {
    for (const engine::Value& o : scene.find("objects")->asArray())
        if (const engine::Value* list = o.find("components"))
            for (const engine::Value& c : list->asArray())
                if (c.getString("type") == type) return &c;
    return nullptr;
}

}  // namespace

TEST(OnlineSettings, TheEmbeddedServerServesTheTitleTheGameLogsInWith) {
    engine::Value backend = readAsset("settings/backend.json");
    engine::Value boot = readAsset("scenes/Boot.json");
    const engine::Value* cpm = component(boot, "CloudProfileManager");
    ASSERT_TRUE(cpm);
    // Checked on its own because two empty titles would pass the comparison below.
    EXPECT_FALSE(backend.getString("titleId").empty());
    EXPECT_EQ(cpm->getString("TitleID"), backend.getString("titleId"));
    EXPECT_FALSE(cpm->getString("CustomId").empty());
    const engine::Value* clock = component(boot, "OnlineTimeManager");
    ASSERT_TRUE(clock);
    // Only the path has to appear in the address, so the host can change without breaking this
    // test.
    EXPECT_NE(clock->getString("_url").find("/BrightmoorTime.php"), std::string::npos);
}
