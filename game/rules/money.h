#pragma once
#include <cstdint>
#include <limits>

// Money is 32-bit in the record and in saved games; sums and products are formed in 64 bits
// and held at the ends of the 32-bit range instead of wrapping round to the other sign.
inline int ToMoney(std::int64_t value) {
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
