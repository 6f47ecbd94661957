#pragma once

// Text as Jet 4 stores it: UTF-16LE, or after FF FE the one-byte form, in which a zero byte
// switches between one-byte characters and UTF-16 units.

#include <cstdint>
#include <span>
#include <string>

namespace jet {

std::u16string decodeJetText(std::span<const std::uint8_t> stored);

} // namespace jet
