#pragma once

// Text as Jet 4 stores it: UTF-16LE, or after FF FE the one-byte form, in which a zero byte
// switches between one-byte characters and UTF-16 units.

#include <cstdint>
#include <span>

namespace jet {

// Decodes stored into out, which holds at least stored.size() units (no text is longer than its
// bytes); returns the units written.
std::size_t decodeJetTextInto(std::span<const std::uint8_t> stored, char16_t* out);

} // namespace jet
