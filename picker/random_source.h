#pragma once

// The pseudo-random walk's source: a 32-bit linear congruential generator that starts at 0,
// so that the same clicks show the same names after every start.

#include <cstdint>

namespace ename::picker {

class RandomSource {
public:
    // A number in 0 .. range-1: the upper 32 bits of the advanced state times range.
    std::uint32_t draw(std::uint32_t range);
    std::uint32_t state() const { return state_; }

private:
    static constexpr std::uint32_t kMultiplier = 134775813; // 0x08088405
    std::uint32_t state_ = 0;
};

} // namespace ename::picker
