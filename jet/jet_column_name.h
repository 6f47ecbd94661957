#pragma once

// A column name as libmdb 1.0 gives it from a table definition (mdb_read_columns through
// mdb_unicode2ascii into its 256-byte name buffer, the same in 1.0.0 and 1.0.1, converting with
// iconv from UCS-2LE), so that a reader that takes the names from the structural check names
// every column as libmdb does.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace jet {

// The UTF-16 units libmdb converts: the stored bytes, or what a compressed name ("FF FE" first)
// decompresses to; an odd byte at the end is dropped.
std::vector<std::uint16_t> libmdbNameUnits(std::span<const std::uint8_t> stored);

// The name in UTF-8 as libmdb's C string holds it: ending at the first U+0000, each half of a
// surrogate pair (which UCS-2 does not have) as "?", cut before the first character that would
// not fit in 256 bytes.
std::string libmdbName(std::span<const std::uint8_t> stored);

} // namespace jet
