#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

// Cash, bank, debt and every price lie from 0 to kMaxMoney: far beyond any game played, and
// small enough that the net worth, cash + bank - debt, always fits in the record's 32 bits and
// so is always the true sum.
inline constexpr int kMaxMoney = (1 << 30) - 1;

// An amount formed in 64 bits, held inside that range instead of wrapping round.
inline int HeldMoney(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, kMaxMoney));
}

// A sum shown in a 32-bit text: held at the ends of the range rather than wrapped.
inline int ToMoney(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}
