/*
 * Holds the store's price list in two constant tables and finds rows by exact name. findItem and
 * findCar search separate tables, so "X8" is found only by findCar.
 */
#include "game/economy/store_catalogue.h"

#include <array>

namespace game::store {

namespace {

// Each row is name, price, tab. The array size must match the number of rows: a spare slot would
// have an empty name and be found by an empty lookup.
constexpr std::array<Item, 15> kItems = {{{"PC_1", 15000, 0},
                                          {"PC_2", 15000, 0},
                                          {"PC_3", 15000, 0},
                                          {"PC_4", 15000, 0},
                                          {"PC_5", 15000, 0},
                                          {"Gaming_Consoles_1", 20000, 1},
                                          {"Gaming_Consoles_2", 20000, 1},
                                          {"Gaming_Consoles_3", 30000, 1},
                                          {"Gaming_Consoles_4", 30000, 1},
                                          {"Gaming_Consoles_5", 30000, 1},
                                          {"CCTV_1", 15000, 2},
                                          {"CCTV_2", 15000, 2},
                                          {"CCTV_3", 15000, 2},
                                          {"CCTV_4", 15000, 2},
                                          {"CCTV_5", 15000, 2}}};

constexpr std::array<Item, 2> kCars = {{{"X8", 550000, kCarTab}, {"HeatC11", 750000, kCarTab}}};

// Returns a copy of the first matching row: "CCTV_2" gives price 15000 and tab 2, and an unknown
// name gives no value.
template <size_t N>
std::optional<Item> lookup(const std::array<Item, N>& table, std::string_view name) {
    for (const Item& item : table)
        if (item.name == name) return item;
    return std::nullopt;
}

}  // namespace

std::optional<Item> findItem(std::string_view name) {
    return lookup(kItems, name);
}

std::optional<Item> findCar(std::string_view name) {
    return lookup(kCars, name);
}

}  // namespace game::store
