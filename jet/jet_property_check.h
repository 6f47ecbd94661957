#pragma once

// Property blobs ("MR2"/"KKD", the catalog's LvProp values), checked as libmdb parses them:
// its parser trusts every length inside and loops for ever on a zero one.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace jet {

std::optional<std::string> findPropertyBlobDamage(std::span<const std::uint8_t> blob);

} // namespace jet
