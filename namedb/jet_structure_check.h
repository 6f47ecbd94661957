#pragma once

// Checks the structures libmdb trusts blindly before it is given a file: a damaged page
// number, size or offset there makes it crash or loop instead of failing.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace namedb::jet {

// nullopt when the file is sound enough to hand to libmdb; otherwise what is wrong, for
// diagnostics (the user only learns that the file is damaged).
std::optional<std::string> findStructuralDamage(std::span<const std::uint8_t> file);

} // namespace namedb::jet
