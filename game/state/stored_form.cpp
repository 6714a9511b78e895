/*
 * Turns a player record into JSON text and back. A save goes through toSavedForm, which counts
 * pending cash into a copy and hands it to toStoredForm; reading starts from a default record and
 * overwrites members whose values fit. kLists drives the list members in both directions, but the
 * numbers, flags and names are spelled out in writer and reader separately, so a new one must be
 * added to both.
 */
#include "game/state/stored_form.h"

#include <limits>

#include "engine/core/json.h"
#include "game/state/cash_credit.h"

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

// An empty list becomes an empty array, not null, which matters because the reader accepts only
// arrays.
engine::Value listValue(const std::vector<std::string>& list) {
    engine::Array a;
    a.reserve(list.size());
    for (const auto& s : list)
        a.emplace_back(s);
    return a;
}

// Takes whole numbers however they are held, so 2.0 gives 2 while 2.5 is refused; `out` is written
// only on success.
bool readInt(const engine::Value& v, int32_t& out) {
    if (!v.isNumber()) return false;
    double d = v.asDouble();
    if (v.isInt()) {
        int64_t i = v.asInt();
        // Compared at 64 bits before narrowing, so 2147483648 is refused instead of wrapping round
        // to a negative number.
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
    // A default Value is JSON null. A name that is present but empty stays an empty string, and
    // the reader keeps the two apart.
    v.set("PlayerName", r.PlayerName ? engine::Value(*r.PlayerName) : engine::Value());
    v.set("SetPlayerName", r.SetPlayerName);
    v.set("RemoveAds", r.RemoveAds);
    v.set("FirstTime", r.FirstTime);
    for (const auto& l : kLists)
        v.set(l.name, listValue(r.*(l.field)));
    v.set("name", r.name);
    return engine::toJson(v);
}

std::string toSavedForm(const GameData& r) {
    if (r.CashUnderWay == 0) return toStoredForm(r);
    // Only the copy gets the credited balance; the live record keeps its Cash and CashUnderWay, so
    // saving midway credits nothing in play. The copy's CashUnderWay can stay, since toStoredForm
    // does not write it.
    GameData landed = r;
    landed.Cash = creditedBalance(r.Cash, r.CashUnderWay);
    return toStoredForm(landed);
}

// `error` may be null and is touched only on failure. Bad members alone still give a result, so a
// caller who cares must look at `badMembers`.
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

    auto bad = [&](const std::string& key, const char* what) {
        copy.badMembers.push_back("\"" + key + "\" " + what);
    };
    for (const auto& [key, v] : parsed.value.asObject()) {
        // Set on a name match even when the value is bad, so a member already reported skips the
        // name checks further down.
        bool known = false;
        for (const auto& m : ints)
            if (key == m.name) {
                known = true;
                int32_t value = 0;
                if (readInt(v, value))
                    d.*(m.field) = value;
                else
                    bad(key, "is not a 32-bit integer");
            }
        for (const auto& m : bools)
            if (key == m.name) {
                known = true;
                if (v.isBool())
                    d.*(m.field) = v.asBool();
                else
                    bad(key, "is not true or false");
            }
        for (const auto& l : kLists)
            if (key == l.name) {
                known = true;
                auto& list = d.*(l.field);
                list.clear();
                if (!v.isArray()) {
                    bad(key, "is not a list");
                    continue;
                }
                // The list is taken whole or not at all: ["a", 3] yields one name from two
                // elements, the counts differ and the member is reported.
                std::vector<std::string> names;
                for (const auto& e : v.asArray())
                    if (e.isString()) names.push_back(e.asString());
                if (names.size() == v.asArray().size())
                    list = std::move(names);
                else
                    bad(key, "holds something other than names");
            }
        if (known) continue;
        // Kept out of the tables because null is a proper value here, meaning no name; for a
        // number, flag or list null is reported.
        if (key == "PlayerName") {
            if (v.isNull())
                d.PlayerName.reset();
            else if (v.isString())
                d.PlayerName = v.asString();
            else
                bad(key, "is neither a string nor null");
        } else if (key == "name" && v.isString()) {
            d.name = v.asString();
        }
        // Other members are ignored.
    }
    return copy;
}

}  // namespace game
