/*
 * Checks how a game record turns into its stored JSON text and back. Writing is pinned byte for
 * byte, including member order, escapes and empty lists. Reading has two levels of failure: text
 * that is not a whole object gives no record and a reason, while a single member that does not fit
 * is reported by name and the rest of the record is still read. The last test sets the plain
 * stored form against the saved form, which adds in cash changes that have not landed yet.
 */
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
    // The repeated entry must survive in its place: the lists keep order and duplicates and are
    // not treated as sets.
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
    // An unset name is written as null, which keeps it apart from an empty name, written as "".
    d.PlayerName.reset();
    EXPECT_NE(toStoredForm(d).find("\"PlayerName\":null,"), std::string::npos);
}

TEST(StoredForm, ReadsBackTheSameRecord) {
    GameData d;
    d.Cash = 2147483647;
    // The smallest 32-bit value is spelled as a subtraction because 2147483648 does not fit an int
    // before the minus is applied.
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
    // An unknown member is skipped without being reported, and null is a proper value for the
    // optional name, so badMembers stays empty.
    auto r = readStoredForm(R"({"Cash": 900, "Extra": {"x": 1}, "PlayerName": null})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->data.Cash, 900);
    EXPECT_EQ(r->data.LevelCompleted, 0);
    EXPECT_FALSE(r->data.PlayerName.has_value());
    EXPECT_TRUE(r->data.FloorTexture.empty());
    EXPECT_TRUE(r->badMembers.empty());
}

TEST(StoredForm, RefusesWhatIsNotAnObject) {
    // The last text holds a readable member but lacks its closing brace, and is refused whole
    // rather than read in part.
    for (const char* text : {"", "nonsense", "[1]", "{\"Cash\": 5"}) {
        std::string why;
        EXPECT_FALSE(readStoredForm(text, &why)) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
}

TEST(StoredForm, AMemberThatDoesNotFitKeepsANewRecordsValueAndIsNamed) {
    struct Case {
        const char* text;
        // Each case spoils one member and puts a good TotalScores after it, so the 7 proves that
        // reading goes on past the bad one. For Cash, 2147483648 is one above the largest 32-bit
        // value and 1.5 is not whole; neither is clamped or rounded.
        const char* member;
    } cases[] = {{R"({"Cash": "lots", "TotalScores": 7})", "Cash"},
                 {R"({"Cash": 1e12, "TotalScores": 7})", "Cash"},
                 {R"({"Cash": 2147483648, "TotalScores": 7})", "Cash"},
                 {R"({"Cash": 1.5, "TotalScores": 7})", "Cash"},
                 {R"({"FloorTexture": ["a", 1], "TotalScores": 7})", "FloorTexture"},
                 {R"({"GameObjects": null, "TotalScores": 7})", "GameObjects"},
                 {R"({"Cars": {}, "TotalScores": 7})", "Cars"},
                 {R"({"RemoveAds": 1, "TotalScores": 7})", "RemoveAds"},
                 {R"({"PlayerName": 5, "TotalScores": 7})", "PlayerName"}};
    for (const auto& c : cases) {
        auto r = readStoredForm(c.text);
        ASSERT_TRUE(r) << c.text;
        EXPECT_EQ(r->data.TotalScores, 7) << c.text;
        EXPECT_EQ(r->data.Cash, 0) << c.text;
        EXPECT_TRUE(r->data.FloorTexture.empty() && r->data.GameObjects.empty()) << c.text;
        EXPECT_FALSE(r->data.RemoveAds || r->data.PlayerName) << c.text;
        ASSERT_EQ(r->badMembers.size(), 1u) << c.text;
        // Searching backwards from position 0 can match only at the start, so this asks that the
        // message begin with the quoted member name.
        EXPECT_EQ(r->badMembers[0].rfind(std::string("\"") + c.member + "\"", 0), 0u)
            << r->badMembers[0];
    }
}

TEST(StoredForm, ASaveCountsInTheCashStillUnderWay) {
    game::GameData d;
    d.Cash = 1000;
    d.CashUnderWay = -300;
    // The saved form holds 1000 - 300 = 700, while the plain form below still shows 1000.
    EXPECT_NE(game::toSavedForm(d).find("\"Cash\":700,"), std::string::npos);
    EXPECT_NE(toStoredForm(d).find("\"Cash\":1000,"), std::string::npos);
    d.Cash = 2147483000;
    d.CashUnderWay = 5000;
    // The sum would be 2147488000, past the 32-bit limit, so it is held at the maximum instead of
    // wrapping to a negative balance.
    EXPECT_NE(game::toSavedForm(d).find("\"Cash\":2147483647,"), std::string::npos);
}
