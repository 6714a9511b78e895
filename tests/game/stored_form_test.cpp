#include <gtest/gtest.h>

#include "game/state/stored_form.h"

using game::GameData;
using game::readStoredForm;
using game::toStoredForm;

TEST(StoredForm, IsExactToTheByte) {
    GameData d;
    d.TimeInGame = 3725;
    d.LevelCompleted = 3;
    d.TotalScores = 12345;
    d.Cash = -30000;
    d.PlayerName = "Zoë \"Z\" \\ \n\t\x01";
    d.SetPlayerName = true;
    d.FirstTime = false;
    d.FloorTexture = {"Floor_Checker", "Floor_Wood"};
    d.CeilingTexture = {"Ceiling_Plain"};
    d.GameObjects = {"PC_1", "PC_1", "My"};
    d.name = "GameData";
    EXPECT_EQ(
        toStoredForm(d),
        "{\"TimeInGame\":3725,\"LevelCompleted\":3,\"TotalScores\":12345,\"Cash\":-30000,"
        "\"PlayerName\":\"Zoë \\\"Z\\\" \\\\ \\n\\t\\u0001\",\"SetPlayerName\":true,"
        "\"RemoveAds\":false,\"FirstTime\":false,\"FloorTexture\":[\"Floor_Checker\",\"Floor_"
        "Wood\"],"
        "\"CeilingTexture\":[\"Ceiling_Plain\"],\"InnerWallTexture\":[],\"BoundaryWallTexture\":[],"
        "\"GameObjects\":[\"PC_1\",\"PC_1\",\"My\"],\"Paintings\":[],\"Cars\":[],\"name\":"
        "\"GameData\"}");
    d.PlayerName.reset();
    EXPECT_NE(toStoredForm(d).find("\"PlayerName\":null,"), std::string::npos);
}

TEST(StoredForm, ReadsBackTheSameRecord) {
    GameData d;
    d.Cash = 2147483647;
    d.TotalScores = -2147483647 - 1;
    d.PlayerName = "";
    d.Paintings = {"Painting6"};
    d.Cars = {"X8"};
    d.RemoveAds = true;
    d.name = "Record";
    auto back = readStoredForm(toStoredForm(d));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->data, d);
}

TEST(StoredForm, MatchesMembersByNameAndKeepsNewRecordValuesForMissingOnes) {
    auto r = readStoredForm(
        R"({"Cash": 900, "Extra": {"x": 1}, "GameObjects": null, "PlayerName": null})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->data.Cash, 900);
    EXPECT_EQ(r->data.LevelCompleted, 0);
    EXPECT_FALSE(r->data.PlayerName.has_value());
    EXPECT_TRUE(r->data.FloorTexture.empty());
    EXPECT_TRUE(r->nullList[4]);  // GameObjects
    EXPECT_FALSE(r->nullList[0]);
}

TEST(StoredForm, RefusesWhatIsNotARecord) {
    const char* bad[] = {"",
                         "nonsense",
                         "[1]",
                         "{\"Cash\": \"lots\"}",
                         "{\"Cash\": 1e12}",
                         "{\"Cash\": 1.5}",
                         "{\"FloorTexture\": [1]}",
                         "{\"RemoveAds\": 1}",
                         "{\"PlayerName\": 5}",
                         "{\"Cash\": 5"};
    for (const char* text : bad) {
        std::string why;
        EXPECT_FALSE(readStoredForm(text, &why)) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
}
