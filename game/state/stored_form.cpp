#include "game/state/stored_form.h"

#include <limits>

#include "engine/core/json.h"

namespace game {

namespace {

using ListField = std::vector<std::string> GameData::*;

struct ListMember {
    const char* name;
    ListField field;
};

constexpr ListMember kLists[] = {
    {"FloorTexture", &GameData::FloorTexture},
    {"CeilingTexture", &GameData::CeilingTexture},
    {"InnerWallTexture", &GameData::InnerWallTexture},
    {"BoundaryWallTexture", &GameData::BoundaryWallTexture},
    {"GameObjects", &GameData::GameObjects},
    {"Paintings", &GameData::Paintings},
    {"Cars", &GameData::Cars},
};

engine::Value listValue(const std::vector<std::string>& list) {
    engine::Array a;
    a.reserve(list.size());
    for (const auto& s : list)
        a.emplace_back(s);
    return a;
}

bool readInt(const engine::Value& v, int32_t& out) {
    if (!v.isNumber()) return false;
    double d = v.asDouble();
    if (v.isInt()) {
        int64_t i = v.asInt();
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
            return false;
        out = static_cast<int32_t>(i);
        return true;
    }
    if (d != static_cast<double>(static_cast<int64_t>(d)) ||
        d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int32_t>(d);
    return true;
}

}  // namespace

std::string toStoredForm(const GameData& r) {
    engine::Value v = engine::Value::object();
    v.set("TimeInGame", r.TimeInGame);
    v.set("LevelCompleted", r.LevelCompleted);
    v.set("TotalScores", r.TotalScores);
    v.set("Cash", r.Cash);
    v.set("PlayerName", r.PlayerName ? engine::Value(*r.PlayerName) : engine::Value());
    v.set("SetPlayerName", r.SetPlayerName);
    v.set("RemoveAds", r.RemoveAds);
    v.set("FirstTime", r.FirstTime);
    for (const auto& l : kLists)
        v.set(l.name, listValue(r.*(l.field)));
    v.set("name", r.name);
    return engine::toJson(v);
}

std::optional<StoredCopy> readStoredForm(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<StoredCopy> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    engine::JsonResult parsed = engine::parseJson(text);
    if (!parsed.ok()) return fail("not JSON (" + parsed.describe() + ")");
    if (!parsed.value.isObject()) return fail("not a JSON object");

    StoredCopy copy;
    GameData& d = copy.data;
    struct IntMember {
        const char* name;
        int32_t GameData::*field;
    };
    static constexpr IntMember ints[] = {{"TimeInGame", &GameData::TimeInGame},
                                         {"LevelCompleted", &GameData::LevelCompleted},
                                         {"TotalScores", &GameData::TotalScores},
                                         {"Cash", &GameData::Cash}};
    struct BoolMember {
        const char* name;
        bool GameData::*field;
    };
    static constexpr BoolMember bools[] = {{"SetPlayerName", &GameData::SetPlayerName},
                                           {"RemoveAds", &GameData::RemoveAds},
                                           {"FirstTime", &GameData::FirstTime}};

    for (const auto& [key, v] : parsed.value.asObject()) {
        bool known = false;
        for (const auto& m : ints)
            if (key == m.name) {
                known = true;
                if (!readInt(v, d.*(m.field)))
                    return fail("\"" + key + "\" is not a 32-bit integer");
            }
        for (const auto& m : bools)
            if (key == m.name) {
                known = true;
                if (!v.isBool()) return fail("\"" + key + "\" is not true or false");
                d.*(m.field) = v.asBool();
            }
        for (size_t i = 0; i < std::size(kLists); ++i)
            if (key == kLists[i].name) {
                known = true;
                auto& list = d.*(kLists[i].field);
                list.clear();
                if (v.isNull()) {
                    copy.nullList[i] = true;
                    continue;
                }
                if (!v.isArray()) return fail("\"" + key + "\" is not a list");
                for (const auto& e : v.asArray()) {
                    if (!e.isString())
                        return fail("\"" + key + "\" holds something other than names");
                    list.push_back(e.asString());
                }
            }
        if (known) continue;
        if (key == "PlayerName") {
            if (v.isNull())
                d.PlayerName.reset();
            else if (v.isString())
                d.PlayerName = v.asString();
            else
                return fail("\"PlayerName\" is neither a string nor null");
        } else if (key == "name" && v.isString()) {
            d.name = v.asString();
        }
        // Other members are ignored.
    }
    return copy;
}

}  // namespace game
