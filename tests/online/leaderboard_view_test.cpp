// The leaderboard page: the sort, the rows made from the template, answers replacing each
// other, the second display mode, and the closing animation.
#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "game/online/leaderboard_manager.h"
#include "game/online/panel_pop_in.h"
#include "tests/online/online_world.h"

using game::LeaderboardManager;
using game::PlayerData;
using onlinetest::OnlineWorld;

namespace {

// The id is derived from the score alone, so rows with equal scores share one: B and C at 80 both
// get "ID-80". Only the name tells such rows apart.
PlayerData row(std::optional<std::string> name, int score) {
    PlayerData p;
    p.DisplayName = std::move(name);
    p.PlayerCloudId = "ID-" + std::to_string(score);
    p.Score = score;
    return p;
}

// Each test gets a fresh world with the menu loaded and one frame run before the view is picked
// up. The view pointer is borrowed from that world, so it must not be used after w is gone.
class Board : public ::testing::Test {
  protected:
    Board() {
        w.loadMenu();
        w.frames(1);
        view = LeaderboardManager::Instance.get();
    }
    // "rank name score" of every row on the page, after the frame that tidies it.
    std::vector<std::string> shown() {
        w.frames(1);
        std::vector<std::string> out;
        engine::GameObject* content = w.at("Canvas/LeaderBoardBg/Window/List/Content");
        for (const auto& child : content->children()) {
            // Switched-off children are skipped, so a hidden object under the container doesn't
            // count as a row.
            if (!child->activeInHierarchy()) continue;
            auto text = [&](size_t i) {
                return child->child(i)->getComponentInChildren<engine::Text>(true)->text;
            };
            // Children 2, 3 and 4 of a row hold the rank, name and score texts. Reordering the
            // template's children breaks every check that reads rows through here.
            out.push_back(text(2) + " " + text(3) + " " + text(4));
        }
        return out;
    }
    OnlineWorld w;
    LeaderboardManager* view = nullptr;
};

}  // namespace

TEST_F(Board, RowsAreSortedByScoreAndEqualScoresKeepTheirOrder) {
    ASSERT_TRUE(view);
    // B and C tie at 80 and arrive in that order, so they must come out as ranks 1 and 2, with A's
    // 50 last.
    view->OnLeaderboardReadyEvent("TotalScore", {row("A", 50), row("B", 80), row("C", 80)});
    EXPECT_TRUE(w.logged("Leader Board Ready to Show Event Calling"));
    EXPECT_EQ(shown(), (std::vector<std::string>{"1 B 80", "2 C 80", "3 A 50"}));
    // Each row is a switched-on copy of the template, at scale 1 under the container.
    for (const auto& tab : view->_tabs) {
        EXPECT_TRUE(tab->activeSelf());
        EXPECT_EQ(tab->transform().localScale(), (engine::Vec3{1, 1, 1}));
    }
    EXPECT_FALSE(w.at("Canvas/LeaderBoardBg/Window/RowTemplate")->activeSelf());
}

TEST_F(Board, AMissingNameShowsNoName) {
    view->PopulateLeaderboard({row(std::nullopt, 10), row("", 5)});
    EXPECT_EQ(shown(), (std::vector<std::string>{"1 NO NAME 10", "2 NO NAME 5"}));
}

TEST_F(Board, EachAnswerReplacesTheRowsBefore) {
    view->PopulateLeaderboard({row("A", 3), row("B", 2), row("C", 1)});
    EXPECT_EQ(shown().size(), 3u);
    view->PopulateLeaderboard({row("D", 9), row("E", 8)});
    EXPECT_EQ(shown(), (std::vector<std::string>{"1 D 9", "2 E 8"}));
    // childCount also sees switched-off children, so this proves the three old rows are gone and
    // not just hidden. It relies on the frame that shown() has just run.
    EXPECT_EQ(w.at("Canvas/LeaderBoardBg/Window/List/Content")->childCount(), 2u);
    view->PopulateLeaderboard({});
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(w.at("Canvas/LeaderBoardBg/Window/List/Content")->childCount(), 0u);
    EXPECT_TRUE(view->_tabs.empty());
}

TEST_F(Board, TheSecondDisplayModeShowsEveryRowAndLogsEach) {
    view->SetLeaderboardPlayer = 25;
    std::vector<PlayerData> rows;
    for (int i = 0; i < 40; ++i)
        rows.push_back(row("P" + std::to_string(i), i));
    view->PopulateLeaderboard(rows);
    EXPECT_EQ(shown().size(), 40u);
    EXPECT_EQ(w.count("Setting Player Data"), 40u);
    // The limit of 25 is an inclusive index, which gives 26 entries, while the page and the log
    // still cover all 40 rows.
    ASSERT_EQ(view->pd.size(), 26u);  // rows 0 to 25
    // The scores went in rising from 0 to 39, so a 39 in front shows that pd is filled after the
    // sort.
    EXPECT_EQ(view->pd.front().Score, 39);
    view->PopulateLeaderboard(rows);
    EXPECT_EQ(view->pd.size(), 26u);  // the latest answer's, not piled up
}

TEST_F(Board, ClosingShrinksThePanelThenHidesTheBackground) {
    engine::GameObject* bg = w.at("Canvas/LeaderBoardBg");
    engine::GameObject* panel = w.at("Canvas/LeaderBoardBg/Window");
    view->CloseLeaderBoard();
    // The background is still on after 18 frames and off after 24, so the closing has to end
    // between 0.3 and 0.4 seconds.
    w.seconds(0.3);
    EXPECT_TRUE(bg->activeSelf());
    w.seconds(0.1);
    EXPECT_FALSE(bg->activeSelf());
    EXPECT_EQ(panel->transform().localScale(), (engine::Vec3{0, 0, 0}));
    // Opened again: the background shows and the panel grows back.
    view->OpenLeaderBoard();
    panel->getComponent<game::PanelPopIn>()->PopIn();
    w.seconds(0.5);
    EXPECT_TRUE(bg->activeSelf());
    EXPECT_EQ(panel->transform().localScale(), (engine::Vec3{1, 1, 1}));
    // Opened while still closing: the close does not hide the page afterwards.
    view->CloseLeaderBoard();
    // Six frames are well inside the closing. The half second after reopening then runs past the
    // moment when the hiding would have come.
    w.seconds(0.1);
    view->OpenLeaderBoard();
    w.seconds(0.5);
    EXPECT_TRUE(bg->activeSelf());
}

TEST_F(Board, ShowFromFirstJumpsBackToTheTop) {
    std::vector<PlayerData> rows;
    for (int i = 0; i < 30; ++i)
        rows.push_back(row("P", i));
    view->PopulateLeaderboard(rows);
    w.frames(1);
    auto* scroll = w.at("Canvas/LeaderBoardBg/Window/List")->getComponent<engine::ScrollRect>();
    scroll->setVerticalNormalizedPosition(0);
    // Makes sure the list really left the top, since otherwise the check for position 1 below
    // could pass without any jump.
    EXPECT_LT(scroll->verticalNormalizedPosition(), 0.5f);
    view->FirstRowY = 0;
    view->Showfromfirst();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    EXPECT_FLOAT_EQ(view->Parent->transform().localPosition().y, 0);
}
