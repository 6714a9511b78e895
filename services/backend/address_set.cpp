/*
 * Turns a comma-separated list of addresses and networks into entries of raw network-order bytes
 * plus a prefix length, then tests an address against them bit by bit. Settings text and looked-up
 * addresses go through the same conversion, so an IPv4-mapped IPv6 address matches IPv4 entries on
 * either side.
 */
#include "services/backend/address_set.h"

#include <arpa/inet.h>

#include <charconv>
#include <cstring>

namespace services::backend {

namespace {

// The address's bytes (4 for IPv4, 16 for IPv6), an IPv4-mapped IPv6 one as IPv4.
bool addressBytes(std::string_view text, bool& v6, std::array<uint8_t, 16>& bytes) {
    // inet_pton needs a terminated string, which a string_view does not promise.
    std::string s(text);
    in_addr a4{};
    in6_addr a6{};
    if (inet_pton(AF_INET, s.c_str(), &a4) == 1) {
        v6 = false;
        std::memcpy(bytes.data(), &a4, 4);
        return true;
    }
    if (inet_pton(AF_INET6, s.c_str(), &a6) != 1) return false;
    if (IN6_IS_ADDR_V4MAPPED(&a6)) {
        v6 = false;
        std::memcpy(bytes.data(), &a6.s6_addr[12], 4);
    } else {
        v6 = true;
        std::memcpy(bytes.data(), &a6, 16);
    }
    return true;
}

}  // namespace

std::optional<AddressSet::Entry> AddressSet::read(std::string_view text) {
    Entry e;
    std::string_view address = text;
    size_t slash = text.find('/');
    if (slash != std::string_view::npos) address = text.substr(0, slash);
    if (!addressBytes(address, e.v6, e.bytes)) return std::nullopt;
    // The limit follows the converted family, so a mapped address takes at most 32 bits.
    int most = e.v6 ? 128 : 32;
    e.bits = most;
    if (slash != std::string_view::npos) {
        std::string_view bits = text.substr(slash + 1);
        auto [p, ec] = std::from_chars(bits.data(), bits.data() + bits.size(), e.bits);
        // Requiring p at the end refuses trailing text such as "8x".
        if (bits.empty() || ec != std::errc() || p != bits.data() + bits.size() || e.bits < 0 ||
            e.bits > most)
            return std::nullopt;
    }
    return e;
}

std::optional<AddressSet> AddressSet::parse(std::string_view list, std::string& error) {
    AddressSet set;
    for (size_t from = 0;;) {
        // Without a comma the count still runs past the end and substr clamps it; an empty list or
        // trailing comma gives an empty item, which fails.
        size_t comma = list.find(',', from);
        std::string_view item = list.substr(from, comma - from);
        auto e = read(item);
        if (!e) {
            error = item.empty() ? "an empty address in '" + std::string(list) + "'"
                                 : "'" + std::string(item) + "' is not an address or ADDRESS/BITS";
            return std::nullopt;
        }
        set.entries_.push_back(*e);
        if (comma == std::string_view::npos) return set;
        from = comma + 1;
    }
}

AddressSet AddressSet::loopback() {
    std::string unused;
    // Dereferenced unchecked, so this literal must stay parseable.
    return *parse("127.0.0.0/8,::1", unused);
}

void AddressSet::add(const AddressSet& other) {
    entries_.insert(entries_.end(), other.entries_.begin(), other.entries_.end());
}

bool AddressSet::contains(std::string_view address) const {
    bool v6 = false;
    std::array<uint8_t, 16> bytes{};
    if (!addressBytes(address, v6, bytes)) return false;
    for (const Entry& e : entries_) {
        if (e.v6 != v6) continue;
        int whole = e.bits / 8, rest = e.bits % 8;
        if (std::memcmp(e.bytes.data(), bytes.data(), static_cast<size_t>(whole)) != 0) continue;
        auto mask = static_cast<uint8_t>(0xFF << (8 - rest));
        // Testing rest first keeps a /128 entry from reading bytes[16], past the array.
        if (rest == 0 || (e.bytes[static_cast<size_t>(whole)] & mask) ==
                             (bytes[static_cast<size_t>(whole)] & mask))
            return true;
    }
    return false;
}

}  // namespace services::backend
