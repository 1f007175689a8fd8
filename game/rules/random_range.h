#pragma once
#include <cstdint>

// Where the rules take their random numbers from, so that a test can play a game draw by
// draw. RandomRange(lo, hi) gives lo to hi - 1 for hi > lo, lo for hi = lo and hi + 1 to lo
// for hi < lo.
class CRandomSource {
public:
    virtual ~CRandomSource() = default;
    virtual int RandomRange(int lo, int hi) = 0;
};

// The game's scaling of one generator value r (0 to 32767) onto a range: the product is
// formed in single precision as the phone did, so games play out the same draws.
int RandomRangeFrom(int r, int lo, int hi);

// The phone C library's generator: the host's rand() gives other sequences and its own
// range, so the game carries its own.
class CCrtRandom : public CRandomSource {
public:
    explicit CCrtRandom(std::uint32_t seed) : m_nHoldRand(seed) {}
    int Rand(); // 0 to 32767
    int RandomRange(int lo, int hi) override { return RandomRangeFrom(Rand(), lo, hi); }

private:
    std::uint32_t m_nHoldRand;
};
