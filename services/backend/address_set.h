#pragma once
// A list of client addresses and networks ("127.0.0.1", "10.0.0.0/8", "::1") as the server's
// settings name them, and whether an address the server saw is in it. An IPv4 address
// mapped into IPv6 is the IPv4 one.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services::backend {

class AddressSet {
  public:
    // Comma-separated addresses, each with an optional "/BITS" prefix length. Nothing, with
    // `error` set, when one of them is not an address.
    static std::optional<AddressSet> parse(std::string_view list, std::string& error);
    static AddressSet loopback();

    // Adds the other's entries to this one.
    void add(const AddressSet& other);
    bool contains(std::string_view address) const;
    bool empty() const { return entries_.empty(); }

  private:
    struct Entry {
        bool v6 = false;
        std::array<uint8_t, 16> bytes{};
        int bits = 0;
    };
    static std::optional<Entry> read(std::string_view text);
    std::vector<Entry> entries_;
};

}  // namespace services::backend
