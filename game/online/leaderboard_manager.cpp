/*
 * Shows ranked players as rows in a list and opens and closes the page around it. An answer
 * arrives in OnLeaderboardReadyEvent and goes to PopulateLeaderboard, which removes the old rows,
 * sorts the players and has SetPlayerData build a row for each. The rows are remembered in _tabs,
 * which is how DestoryTabs finds them before the next answer is shown.
 */
#include "game/online/leaderboard_manager.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"

namespace game {

void LeaderboardManager::awake() {
    if (!Instance) Instance = this;
}

// The first manager to awake holds Instance; a later one going away must not clear it, hence the
// comparison.
void LeaderboardManager::onDestroy() {
    if (Instance.get() == this) Instance.reset();
}

void LeaderboardManager::OnLeaderboardReadyEvent(const std::string& /*key*/,
                                                 const std::vector<PlayerData>& value) {
    world().log().info("Leader Board Ready to Show Event Calling");
    PopulateLeaderboard(value);
}

void LeaderboardManager::PopulateLeaderboard(std::vector<PlayerData> rows) {
    DestoryTabs();
    // The rows are this method's own copy, so the caller's order is untouched. Equal scores keep
    // the order they arrived in: 50, 80, 80 becomes 80, 80, 50, and the tied players still get
    // positions 1 and 2.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const PlayerData& a, const PlayerData& b) { return a.Score > b.Score; });
    if (SetLeaderboardPlayer == 100) {
        for (size_t i = 0; i < rows.size(); ++i)
            SetPlayerData(static_cast<int>(i) + 1, rows[i]);
    } else {
        ShowTop25Players(rows);
    }
}

void LeaderboardManager::ShowTop25Players(const std::vector<PlayerData>& rows) {
    // Only the latest answer's leaders: appending each answer would pile up stale copies.
    pd.clear();
    for (size_t i = 0; i < rows.size() && static_cast<int64_t>(i) <= SetLeaderboardPlayer; ++i)
        pd.push_back(rows[i]);
    for (size_t i = 0; i < rows.size(); ++i) {
        SetPlayerData(static_cast<int>(i) + 1, rows[i]);
        world().log().info("Setting Player Data");
    }
}

void LeaderboardManager::SetPlayerData(int position, const PlayerData& player) {
    if (!Tab || !Parent) {
        world().log().warning("LeaderboardManager: no row template or container to show rows in");
        return;
    }
    engine::GameObject* row = world().instantiate(*Tab, Parent.get());
    row->setActive(true);
    // Labels are found by child index, so the template's children 2, 3 and 4 must stay position,
    // name and score. A missing child, or one without a Text, is skipped.
    auto setText = [row](size_t child, const std::string& text) {
        engine::GameObject* c = row->child(child);
        if (auto* label = c ? c->getComponentInChildren<engine::Text>(true) : nullptr)
            label->text = text;
    };
    setText(2, std::to_string(position));
    setText(3, player.DisplayName && !player.DisplayName->empty() ? *player.DisplayName
                                                                  : std::string("NO NAME"));
    setText(4, std::to_string(player.Score));
    row->transform().setLocalScale(engine::Vec3{1, 1, 1});
    row->transform().setLocalRotation(engine::Quat{});
    _tabs.emplace_back(row);
}

void LeaderboardManager::DestoryTabs() {
    for (auto& tab : _tabs) {
        // A row may already have been destroyed elsewhere, which leaves an empty reference here.
        if (!tab) continue;
        // Off at once, so the list's layout stops counting it before the end of the frame.
        tab->setActive(false);
        world().destroy(tab.get());
    }
    _tabs.clear();
}

void LeaderboardManager::OpenLeaderBoard() {
    // A close still shrinking must not hide the page that has just opened again.
    ++closing_;
    if (LeaderBoardBg) LeaderBoardBg->setActive(true);
}

void LeaderboardManager::CloseLeaderBoard() {
    if (!LeaderBoardPannel) {
        if (LeaderBoardBg) LeaderBoardBg->setActive(false);
        return;
    }
    engine::Ref<LeaderboardManager> self(this);
    // Each close remembers its own number. If this one takes 5 and the page is opened again,
    // closing_ is 6 when the shrink ends, so the callback leaves the background on. After two
    // closes in a row, only the later one hides it.
    int close = ++closing_;
    world()
        .tweens()
        .scale(*LeaderBoardPannel, engine::Vec3{0, 0, 0}, 0.35f)
        .setEase(engine::Ease::InOutBack)
        .onComplete([self, close] {
            // The tween can finish after this manager is gone, so self is tested before closing_
            // is read.
            if (self && self->closing_ == close && self->LeaderBoardBg)
                self->LeaderBoardBg->setActive(false);
        });
}

void LeaderboardManager::Showfromfirst() {
    if (!Parent) return;
    engine::Vec3 p = Parent->transform().localPosition();
    // Only the height is reset; x and z keep their present values.
    Parent->transform().setLocalPosition(engine::Vec3{p.x, FirstRowY, p.z});
    // In this engine a scrolled list keeps its offset in its scroll view: back to the top.
    if (engine::GameObject* view = Parent->parent())
        if (auto* scroll = view->getComponent<engine::ScrollRect>())
            if (scroll->content.get() && &scroll->content->gameObject() == Parent.get())
                scroll->setVerticalNormalizedPosition(1);
}

// Instance is registered through a function, so a lookup by name gets the manager held at that
// moment, not the one at registration.
void LeaderboardManager::describe(engine::TypeBuilder<LeaderboardManager>& t) {
    t.field("Parent", &LeaderboardManager::Parent)
        .field("Tab", &LeaderboardManager::Tab)
        .field("_tabs", &LeaderboardManager::_tabs)
        .field("SetLeaderboardPlayer", &LeaderboardManager::SetLeaderboardPlayer)
        .field("LeaderBoardPannel", &LeaderboardManager::LeaderBoardPannel)
        .field("LeaderBoardBg", &LeaderboardManager::LeaderBoardBg)
        .field("pd", &LeaderboardManager::pd)
        .field("FirstRowY", &LeaderboardManager::FirstRowY)
        .op("DestoryTabs", &LeaderboardManager::DestoryTabs)
        .op("OpenLeaderBoard", &LeaderboardManager::OpenLeaderBoard)
        .op("CloseLeaderBoard", &LeaderboardManager::CloseLeaderBoard)
        .op("Showfromfirst", &LeaderboardManager::Showfromfirst)
        .statics("Instance", [] { return Instance; });
}

}  // namespace game
