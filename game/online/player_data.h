#pragma once
// One row of a leaderboard, as the cloud profile fetched it and the leaderboard view shows it.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/codec.h"
#include "services/backend/backend_client.h"

namespace game {

struct PlayerData {
    std::optional<std::string> DisplayName;  // none when the player never published one
    std::string PlayerCloudId;
    int32_t Position = 0;  // as the back-end counts it, from 0
    int32_t Score = 0;
    // How the account was made (custom id, Android device, Game Center...).
    services::backend::LoginOrigination origination = services::backend::LoginOrigination::Unknown;

    bool operator==(const PlayerData&) const = default;

    static void describe(engine::RecordBuilder<PlayerData>& b) {
        b.field("DisplayName", &PlayerData::DisplayName)
            .field("PlayerCloudId", &PlayerData::PlayerCloudId)
            .field("Position", &PlayerData::Position)
            .field("Score", &PlayerData::Score)
            .field("origination", &PlayerData::origination);
    }
};

}  // namespace game
