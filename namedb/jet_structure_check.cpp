#include "jet_structure_check.h"

#include "jet_format.h"

namespace namedb::jet {

std::optional<std::string> findStructuralDamage(std::span<const std::uint8_t> file) {
    if (file.size() % kPageSize != 0)
        return "the file is not a whole number of pages";
    if (file.size() < 3 * kPageSize)
        return "the file ends before the catalog";
    return std::nullopt;
}

} // namespace namedb::jet
