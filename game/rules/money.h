#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

// Money and prices are the record's signed 32-bit values. Sums and products are formed in 64
// bits; an operation that would carry cash, bank or debt out of that range offers less, and
// what cannot be offered less (interest, a fine, money found) stops at the end of the range.
inline int ToMoney(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// What an amount can still add to money before it leaves the 32-bit range.
inline std::int64_t RoomAbove(int money) {
    return std::int64_t{std::numeric_limits<int>::max()} - money;
}

// The most of units sold at price each whose payout cash can still take; a negative price
// takes from the cash.
inline int UnitsThatFit(int cash, int price, int units) {
    if (price == 0)
        return units;
    const std::int64_t room =
        price > 0 ? RoomAbove(cash) : std::int64_t{cash} - std::numeric_limits<int>::min();
    const std::int64_t step = price > 0 ? price : -std::int64_t{price};
    return static_cast<int>(std::min<std::int64_t>(units, room / step));
}
