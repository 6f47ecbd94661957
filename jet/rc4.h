#pragma once

// RC4 as Jet uses it, with a 32-bit key taken as its four little-endian bytes: to mask part of the
// header page with a fixed key, and to encode whole pages, each with the database's page key
// combined with its number. Applying it twice gives the input back.

#include <cstdint>
#include <span>

namespace jet {

// XORs the key stream of key over data.
void rc4Apply(std::uint32_t key, std::span<std::uint8_t> data);
// rc4Apply(keyA, a) and rc4Apply(keyB, b) at once: two streams of one length interleaved run
// nearly twice as fast as one after the other, since each step of a stream waits on the last.
void rc4ApplyTwo(std::uint32_t keyA, std::span<std::uint8_t> a, std::uint32_t keyB,
                 std::span<std::uint8_t> b);

} // namespace jet
