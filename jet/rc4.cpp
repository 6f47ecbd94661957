#include "jet/rc4.h"

#include <array>
#include <utility>

namespace jet {

namespace {

using State = std::array<std::uint8_t, 256>;

State scheduledKey(std::uint32_t key) {
    State state;
    for (std::size_t k = 0; k < state.size(); ++k)
        state[k] = static_cast<std::uint8_t>(k);
    std::uint8_t j = 0;
    for (std::size_t k = 0; k < state.size(); ++k) {
        j = static_cast<std::uint8_t>(j + state[k] +
                                      static_cast<std::uint8_t>(key >> (8 * (k % 4))));
        std::swap(state[k], state[j]);
    }
    return state;
}

// One step of the key stream. The state and both indices are the caller's locals: held in
// memory that a byte written may alias, they would be stored and loaded again around every byte.
inline std::uint8_t nextKeyByte(State& state, std::uint8_t i, std::uint8_t& j) {
    const std::uint8_t si = state[i];
    j = static_cast<std::uint8_t>(j + si);
    const std::uint8_t sj = state[j];
    state[i] = sj;
    state[j] = si;
    return state[static_cast<std::uint8_t>(si + sj)];
}

} // namespace

void rc4Apply(std::uint32_t key, std::span<std::uint8_t> data) {
    State state = scheduledKey(key);
    std::uint8_t i = 0;
    std::uint8_t j = 0;
    for (auto& byte : data) {
        i = static_cast<std::uint8_t>(i + 1);
        byte ^= nextKeyByte(state, i, j);
    }
}

void rc4ApplyTwo(std::uint32_t keyA, std::span<std::uint8_t> a, std::uint32_t keyB,
                 std::span<std::uint8_t> b) {
    if (a.size() != b.size()) {
        rc4Apply(keyA, a);
        rc4Apply(keyB, b);
        return;
    }
    State stateA = scheduledKey(keyA);
    State stateB = scheduledKey(keyB);
    std::uint8_t i = 0;
    std::uint8_t jA = 0;
    std::uint8_t jB = 0;
    for (std::size_t n = 0; n < a.size(); ++n) {
        i = static_cast<std::uint8_t>(i + 1);
        const std::uint8_t keyByteA = nextKeyByte(stateA, i, jA);
        const std::uint8_t keyByteB = nextKeyByte(stateB, i, jB);
        a[n] ^= keyByteA;
        b[n] ^= keyByteB;
    }
}

} // namespace jet
