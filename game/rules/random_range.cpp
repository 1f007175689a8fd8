#include "game/rules/random_range.h"

int RandomRangeFrom(int r, int lo, int hi) {
    // The width of the range in 64 bits: hi - lo overflows for ranges wider than half the
    // integers, which the money draws can reach.
    const float p = static_cast<float>(r) * static_cast<float>(std::int64_t{hi} - lo);
    const double q = static_cast<double>(p) / 32768.0;
    return static_cast<int>(lo + static_cast<std::int64_t>(q));
}

int CCrtRandom::Rand() {
    m_nHoldRand = m_nHoldRand * 214013u + 2531011u;
    return static_cast<int>((m_nHoldRand >> 16) & 0x7FFF);
}
