#include "picker/random_source.h"

namespace ename::picker {

std::uint32_t RandomSource::draw(std::uint32_t range) {
    state_ = state_ * kMultiplier + 1; // wraps modulo 2^32
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(state_) * range) >> 32);
}

} // namespace ename::picker
