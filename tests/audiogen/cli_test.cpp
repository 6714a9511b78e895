// cafe-audiogen's command line, run in-process on a scratch folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "tests/audiogen/signal.h"
#include "tools/audiogen/cli.h"

namespace {

namespace fs = std::filesystem;

// Path of a clip in the assets folder, which CAFE_ASSETS names when it is set and the source tree
// supplies otherwise.
std::string committed(const std::string& name) {
    const char* assets = std::getenv("CAFE_ASSETS");
    return std::string(assets ? assets : CAFE_SOURCE_DIR "/assets") + "/audio/" + name + ".wav";
}

// Fixture that gives each test its own scratch path and captures what the command prints. The exit
// codes checked through run() are 0 for success, 1 when writing fails or a check finds
// differences, and 2 for refused arguments.
class Cli : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("cafe-audiogen-" + std::string(test->name()) + "-" + std::to_string(::getpid()));
        // The folder is cleared but not created, so a test can learn whether the command wrote
        // anything by asking if dir_ exists. The test name and process id in the path keep
        // parallel runs apart.
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    int run(std::vector<std::string> args) {
        // Both streams are emptied first, so a test that runs the command several times sees only
        // the text of the latest run.
        out_.str("");
        err_.str("");
        return audiogen::runCli(args, dir_.string(), out_, err_);
    }

    fs::path dir_;
    std::ostringstream out_, err_;
};

TEST_F(Cli, WritesOnlyTheNamedClipsIntoTheFolder) {
    ASSERT_EQ(run({"GenericButtonClip", "LockedButton"}), 0) << err_.str();
    std::vector<std::string> written;
    for (const auto& e : fs::directory_iterator(dir_))
        written.push_back(e.path().filename());
    // Directory iteration has no defined order, so the names are sorted before the comparison.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"GenericButtonClip.wav", "LockedButton.wav"}));
    EXPECT_EQ(cliptest::readFile((dir_ / "GenericButtonClip.wav").string()),
              cliptest::readFile(committed("GenericButtonClip")));
    EXPECT_NE(out_.str().find("GenericButtonClip.wav"), std::string::npos);
}

TEST_F(Cli, OutOptionOverridesTheDefaultFolder) {
    // Neither this folder nor its parents exist yet, so the command has to create the whole path.
    const fs::path other = dir_ / "nested" / "audio";
    ASSERT_EQ(run({"--out", other.string(), "PurchaseError"}), 0) << err_.str();
    EXPECT_TRUE(fs::exists(other / "PurchaseError.wav"));
    EXPECT_FALSE(fs::exists(dir_ / "PurchaseError.wav"));
}

TEST_F(Cli, CheckFindsChangedAndMissingFilesWithoutWriting) {
    ASSERT_EQ(run({"GenericButtonClip", "AddCash"}), 0) << err_.str();
    EXPECT_EQ(run({"--check", "GenericButtonClip", "AddCash"}), 0) << err_.str();

    // Someone edits a clip by hand: one sample changes.
    const fs::path edited = dir_ / "AddCash.wav";
    auto bytes = cliptest::readFile(edited.string());
    // XOR with a non-zero mask is certain to change the byte, and the length stays the same, so
    // only a comparison of contents can notice the edit.
    bytes[1000] ^= 0x10;
    // The stream is a temporary, closed at the end of this statement, so the edited bytes are in
    // the file before the next check reads it.
    std::ofstream(edited, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    fs::remove(dir_ / "GenericButtonClip.wav");

    // One run must report both problems: the missing first clip may not stop the check before it
    // reaches the second.
    EXPECT_EQ(run({"--check", "GenericButtonClip", "AddCash"}), 1);
    EXPECT_NE(err_.str().find("GenericButtonClip.wav: missing"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("AddCash.wav: differs from its recipe (first at byte 1000)"),
              std::string::npos)
        << err_.str();
    EXPECT_FALSE(fs::exists(dir_ / "GenericButtonClip.wav")) << "--check must not write";
}

TEST_F(Cli, BadUsageIsRefusedWithAReason) {
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--out"}, "--out needs a folder"},
        {{"NoSuchClip"}, "no clip named 'NoSuchClip'; the clips are: MainMenuClip GamePlayClip"},
        {{"genericbuttonclip"}, "no clip named 'genericbuttonclip'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args), 2) << c.args[0];
        EXPECT_NE(err_.str().find(c.says), std::string::npos) << err_.str();
    }
    EXPECT_FALSE(fs::exists(dir_)) << "nothing is written after a refusal";
}

TEST_F(Cli, UnwritableFolderFailsWithTheReason) {
    // A plain file stands where the folder should be.
    fs::create_directories(dir_);
    // Creating a folder below a regular file fails even for root, whereas a read-only folder would
    // not stop a test that runs as root.
    const fs::path blocker = dir_ / "file";
    std::ofstream(blocker) << "x";
    EXPECT_EQ(run({"--out", (blocker / "audio").string(), "GenericButtonClip"}), 1);
    EXPECT_NE(err_.str().find("cannot create"), std::string::npos) << err_.str();
}

TEST_F(Cli, ListNamesEveryClipWithItsUse) {
    ASSERT_EQ(run({"--list"}), 0);
    EXPECT_NE(out_.str().find("HelloSirFeMale"), std::string::npos);
    EXPECT_NE(out_.str().find("music loop"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_));
}

}  // namespace
