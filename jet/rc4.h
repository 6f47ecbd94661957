#pragma once

// RC4 as Jet uses it: to mask part of the header page with a fixed key, and to encode whole
// pages when the database has a page key. Applying it twice gives the input back.

#include <array>
#include <cstdint>
#include <span>

namespace jet {

class Rc4 {
public:
    explicit Rc4(std::span<const std::uint8_t> key);
    // XORs the next bytes of the key stream over data.
    void apply(std::span<std::uint8_t> data);

private:
    std::array<std::uint8_t, 256> state_{};
    std::uint8_t i_ = 0;
    std::uint8_t j_ = 0;
};

// RC4 with a 32-bit key, taken as its four little-endian bytes.
void rc4Apply(std::uint32_t key, std::span<std::uint8_t> data);
// rc4Apply(keyA, a) and rc4Apply(keyB, b) at once: two streams of one length interleaved run
// nearly twice as fast as one after the other, since each step of a stream waits on the last.
void rc4ApplyTwo(std::uint32_t keyA, std::span<std::uint8_t> a, std::uint32_t keyB,
                 std::span<std::uint8_t> b);

} // namespace jet
