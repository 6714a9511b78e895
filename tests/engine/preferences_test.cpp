/*
 * Checks that preference values survive reopening, damaged files and disks that refuse a write.
 * The tests usually let one Preferences object go out of scope and open another on the same path,
 * so the second can know only what reached the disk. Where trouble should be reported, a Log with
 * its echo off is passed in and its lines are counted. Background saves return before the disk is
 * settled, so those tests wait with flush, a synchronous save or the destructor before they read
 * the file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/assets.h"
#include "engine/core/background_writer.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "tests/support/test_world.h"

using engine::Preferences;
using testing_support::TempDir;

TEST(Preferences, AWriteIsVisibleAtOnceAndOnDisk) {
    TempDir dir;
    std::string file = dir.path() + "/prefs.json";
    {
        Preferences p(file);
        p.setInt("Quality", 3);
        p.setString("_timer", "Standby");
        EXPECT_EQ(p.getInt("Quality"), 3);
        EXPECT_EQ(p.getString("_timer"), "Standby");
        EXPECT_EQ(p.getInt("_timer", 7), 7);  // wrong kind reads as the fallback
        EXPECT_FALSE(p.hasKey("FirstTime"));
    }
    Preferences again(file);
    EXPECT_EQ(again.getInt("Quality"), 3);
    EXPECT_EQ(again.getString("_timer"), "Standby");
}

TEST(Preferences, ACrashDuringAWriteKeepsThePreviousValue) {
    TempDir dir;
    std::string file = dir.path() + "/prefs.json";
    {
        Preferences p(file);
        p.setInt("LevelReached", 4);
    }
    // A crash mid-write leaves a torn temporary file; the real one is untouched.
    dir.write("prefs.json.tmp", "{\"LevelReached\": 5, \"Gam");
    // The torn text says 5 while prefs.json still says 4, so reading 4 shows the temporary file is
    // not taken for the real one.
    Preferences after(file);
    EXPECT_EQ(after.getInt("LevelReached"), 4);
}

TEST(Preferences, AValueThatDoesNotFitIsRefusedAloneWithALogLine) {
    TempDir dir;
    // 1099511627776 is 2 to the power 40, far past the 32-bit maximum of 2147483647, and a list is
    // refused as well. The two good values beside them must still load.
    std::string file = dir.write(
        "prefs.json", R"({"Big": 1099511627776, "List": [1], "Quality": 2, "_timer": "Standby"})");
    engine::Log log;
    log.setEcho(false);
    Preferences p(file, &log);
    EXPECT_FALSE(p.hasKey("Big"));  // never cut to 32 bits
    EXPECT_FALSE(p.hasKey("List"));
    EXPECT_EQ(p.getInt("Quality"), 2);
    EXPECT_EQ(p.getString("_timer"), "Standby");
    // Both refused keys share a single log line, which the checks below search for each name.
    ASSERT_EQ(log.size(), 1u);
    std::string line = log.linesSince(0)[0].text;
    EXPECT_NE(line.find("'Big' (an integer beyond 32 bits)"), std::string::npos) << line;
    EXPECT_NE(line.find("'List'"), std::string::npos) << line;
}

TEST(Preferences, AMissingFileWithAnUnreadableBackupIsSaid) {
    TempDir dir;
    dir.write("prefs.json.bak", "{broken");
    engine::Log log;
    log.setEcho(false);
    Preferences p(dir.path() + "/prefs.json", &log);
    EXPECT_FALSE(p.hasKey("GameData"));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log.linesSince(0)[0].text.find("starting with none"), std::string::npos);
}

TEST(Preferences, AWriteTheDiskRefusesIsReported) {
    TempDir dir;
    std::string folder = dir.path() + "/gone";
    engine::Log log;
    log.setEcho(false);
    Preferences p(folder + "/prefs.json", &log);  // its folder does not exist
    EXPECT_FALSE(p.setInt("Quality", 2));
    EXPECT_FALSE(p.lastSaveError().empty());
    EXPECT_EQ(p.getInt("Quality"), 2);  // still visible for this run
    EXPECT_EQ(log.size(), 1u);
}

TEST(Preferences, AnUnreadableFileIsKeptAsideAndTheLastGoodCopyUsed) {
    // An empty file, cut-off JSON, bytes that are not JSON, and valid JSON whose top is a list
    // instead of an object.
    const char* bad[] = {"", "{\"a\": 1", "\x89PNG garbage", "[1, 2]"};
    for (const char* contents : bad) {
        TempDir dir;
        std::string file = dir.path() + "/prefs.json";
        {
            Preferences p(file);
            p.setInt("Quality", 2);
            p.setInt("FirstTime", 1);  // the copy before this write becomes the backup
        }
        dir.write("prefs.json", contents);
        engine::Log log;
        log.setEcho(false);
        Preferences p(file, &log);
        ASSERT_EQ(log.size(), 1u) << contents;
        std::string line = log.linesSince(0)[0].text;
        EXPECT_NE(line.find(file), std::string::npos) << line;
        // The main file was overwritten, so 2 has to come from the backup; FirstTime is not
        // checked because that copy was made before it was set.
        EXPECT_EQ(p.getInt("Quality"), 2);
        // A missing copy reads as "?", which keeps it apart from the empty contents of the first
        // case.
        EXPECT_EQ(engine::readFile(file + ".corrupt").value_or("?"), contents);
        // Saving again writes a good file and keeps the corrupt one for inspection.
        p.setInt("Quality", 1);
        EXPECT_EQ(Preferences(file).getInt("Quality"), 1);
        EXPECT_TRUE(engine::readFile(file + ".corrupt").has_value());
    }
}

TEST(BackgroundWriter, TheNewestContentsWinAndTheLastIsWrittenBeforeItGoes) {
    TempDir dir;
    std::string file = dir.path() + "/record.json";
    {
        engine::BackgroundWriter writer(file, "");
        // The test does not ask for every copy to reach the disk, just that number 299 is there
        // once the writer is destroyed.
        for (int i = 0; i < 300; ++i)
            writer.write("copy " + std::to_string(i));
        // Gone while copies may still be waiting or under way.
    }
    EXPECT_EQ(engine::readFile(file).value_or("?"), "copy 299");
}

TEST(Preferences, BackgroundSavesAndSynchronousOnesLandInTheOrderTheyWereMade) {
    TempDir dir;
    std::string file = dir.path() + "/prefs.json";
    // Reads the file itself instead of asking p, whose memory can be newer than the disk while a
    // background save waits. A file that can't be read counts as an empty object, so the key comes
    // back as "missing".
    auto onDisk = [&](const char* key) {
        engine::JsonResult r = engine::parseJson(engine::readFile(file).value_or("{}"));
        const engine::Value* v = r.value.find(key);
        return v ? v->asString() : std::string("missing");
    };
    {
        Preferences p(file);
        for (int i = 0; i < 200; ++i) {
            p.setStringInBackground("GameData", "record " + std::to_string(i));
            // True for i = 3, 10, 17 and so on up to 199, which mixes synchronous saves in among
            // the background ones.
            if (i % 7 == 3) {
                // A synchronous save holds every value and is on disk when it returns; no
                // older background copy may land over it afterwards.
                ASSERT_TRUE(p.setString("_timer", std::to_string(i)));
                EXPECT_EQ(onDisk("GameData"), "record " + std::to_string(i));
            }
        }
        p.setString("_timer", "last");
        p.flush();
        EXPECT_EQ(onDisk("GameData"), "record 199");
        EXPECT_EQ(onDisk("_timer"), "last");
        p.setStringInBackground("GameData", "on quit");
    }
    // The save in flight at the end was finished by the destructor.
    EXPECT_EQ(Preferences(file).getString("GameData"), "on quit");
}

TEST(Preferences, ABackgroundWriteTheDiskRefusesIsReportedOnTheCallersThread) {
    TempDir dir;
    engine::Log log;
    log.setEcho(false);
    Preferences p(dir.path() + "/gone/prefs.json", &log);  // its folder does not exist
    p.setStringInBackground("GameData", "{}");
    EXPECT_EQ(p.getString("GameData"), "{}");  // visible at once either way
    // The save may still be under way until flush returns, so the log and lastSaveError are read
    // after it.
    p.flush();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log.linesSince(0)[0].text.rfind("Preferences not saved: ", 0), 0u);
    EXPECT_FALSE(p.lastSaveError().empty());
}
