#pragma once

// Memo and OLE values: a 12-byte header in the row, and the data either after it in the row,
// in one row of a long-value page, or in a chain of such rows.

#include "jet/jet_page_source.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace jet {

// The data of the long value whose row holds stored (its header and, when kept in the row, the
// data), whole, however long. nullopt when the header or the rows it leads to are damaged: a
// pointer to no row, a chain that comes back on itself, or flags of no known kind. As the
// engine's readers do, the row's own length counts for data kept in the row or in one
// long-value row, and a chain stops before a piece that would go past the stored length.
std::optional<std::vector<std::uint8_t>> readLongValue(PageSource& pages,
                                                       std::span<const std::uint8_t> stored);

// Whether readLongValue would give the value, found without copying its data.
bool canReadLongValue(PageSource& pages, std::span<const std::uint8_t> stored);

} // namespace jet
