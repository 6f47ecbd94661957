#pragma once

// Text as Jet 4 stores it: UTF-16LE, or after FF FE the one-byte form, in which a zero byte
// switches between one-byte characters and UTF-16 units.

#include <cstdint>
#include <span>
#include <string>

namespace jet {

// Decodes stored into out, which holds at least stored.size() units (no text is longer than its
// bytes); returns the units written.
std::size_t decodeJetTextInto(std::span<const std::uint8_t> stored, char16_t* out);

// The same text straight to UTF-8, appended to out, for a reader that writes it out as it reads
// (enamedb dump) and need not hold it as UTF-16 first. The bytes are those the program's own
// text gives in UTF-8, an unpaired surrogate '?' among them, so that a value reads the same
// whichever way it is decoded.
void appendJetTextUtf8(std::span<const std::uint8_t> stored, std::string& out);

} // namespace jet
