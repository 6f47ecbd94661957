#include "jet/rc4.h"

#include <utility>

namespace jet {

namespace {

using State = std::array<std::uint8_t, 256>;

State scheduledKey(std::span<const std::uint8_t> key) {
    State state;
    for (std::size_t k = 0; k < state.size(); ++k)
        state[k] = static_cast<std::uint8_t>(k);
    std::uint8_t j = 0;
    for (std::size_t k = 0; k < state.size(); ++k) {
        j = static_cast<std::uint8_t>(j + state[k] + key[k % key.size()]);
        std::swap(state[k], state[j]);
    }
    return state;
}

State scheduledKey(std::uint32_t key) {
    const std::array<std::uint8_t, 4> keyBytes{
        static_cast<std::uint8_t>(key), static_cast<std::uint8_t>(key >> 8),
        static_cast<std::uint8_t>(key >> 16), static_cast<std::uint8_t>(key >> 24)};
    return scheduledKey(keyBytes);
}

// One step of the key stream. The state and both indices are the caller's locals: held in
// members they would have to be stored and loaded again around every byte written, since a
// byte may alias them.
inline std::uint8_t nextKeyByte(State& state, std::uint8_t i, std::uint8_t& j) {
    const std::uint8_t si = state[i];
    j = static_cast<std::uint8_t>(j + si);
    const std::uint8_t sj = state[j];
    state[i] = sj;
    state[j] = si;
    return state[static_cast<std::uint8_t>(si + sj)];
}

} // namespace

Rc4::Rc4(std::span<const std::uint8_t> key) : state_(scheduledKey(key)) {}

void Rc4::apply(std::span<std::uint8_t> data) {
    State state = state_;
    std::uint8_t i = i_;
    std::uint8_t j = j_;
    for (auto& byte : data) {
        i = static_cast<std::uint8_t>(i + 1);
        byte ^= nextKeyByte(state, i, j);
    }
    state_ = state;
    i_ = i;
    j_ = j;
}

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
