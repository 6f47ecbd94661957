#include "jet/jet_row_pointer.h"

namespace jet {

std::optional<RowExtent> rowExtent(std::span<const std::uint8_t> page, std::uint32_t row) {
    const std::size_t rowCount = readU16(page, kDataRowCountOffset);
    const std::size_t offsetTableEnd = rowOffsetEntryAt(static_cast<std::uint32_t>(rowCount));
    if (row >= rowCount || offsetTableEnd > kPageSize)
        return std::nullopt;
    const RowExtent extent = storedRowExtent(page, row);
    if (extent.start < offsetTableEnd || extent.start > extent.end || extent.end > kPageSize)
        return std::nullopt;
    return extent;
}

} // namespace jet
