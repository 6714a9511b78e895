#pragma once
// The online store's catalogue: every item sold by name, its price and the store tab that
// shows its button (0 PCs, 1 consoles, 2 security cameras, 3 cars).
#include <optional>
#include <string_view>

namespace game::store {

struct Item {
    std::string_view name;
    int price;
    int tab;
};

inline constexpr int kCarTab = 3;

// The PCs, consoles and cameras (bought with UIManager.OnlinePurchase).
std::optional<Item> findItem(std::string_view name);
// The cars (bought with UIManager.PurchaseCar).
std::optional<Item> findCar(std::string_view name);

}  // namespace game::store
