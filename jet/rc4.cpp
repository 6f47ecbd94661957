#include "jet/rc4.h"

#include <utility>

namespace jet {

Rc4::Rc4(std::span<const std::uint8_t> key) {
    for (std::size_t k = 0; k < state_.size(); ++k)
        state_[k] = static_cast<std::uint8_t>(k);
    std::uint8_t j = 0;
    for (std::size_t k = 0; k < state_.size(); ++k) {
        j = static_cast<std::uint8_t>(j + state_[k] + key[k % key.size()]);
        std::swap(state_[k], state_[j]);
    }
}

void Rc4::apply(std::span<std::uint8_t> data) {
    for (auto& byte : data) {
        i_ = static_cast<std::uint8_t>(i_ + 1);
        j_ = static_cast<std::uint8_t>(j_ + state_[i_]);
        std::swap(state_[i_], state_[j_]);
        byte ^= state_[static_cast<std::uint8_t>(state_[i_] + state_[j_])];
    }
}

void rc4Apply(std::uint32_t key, std::span<std::uint8_t> data) {
    const std::array<std::uint8_t, 4> keyBytes{
        static_cast<std::uint8_t>(key), static_cast<std::uint8_t>(key >> 8),
        static_cast<std::uint8_t>(key >> 16), static_cast<std::uint8_t>(key >> 24)};
    Rc4 cipher(keyBytes);
    cipher.apply(data);
}

} // namespace jet
