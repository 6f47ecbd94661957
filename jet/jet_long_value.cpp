#include "jet/jet_long_value.h"

#include "jet/jet_format.h"
#include "jet/little_endian.h"

#include <unordered_set>

namespace jet {

namespace {

std::optional<std::span<const std::uint8_t>> rowAt(PageSource& pages, std::uint32_t stored) {
    const RowPointer pointer = decodeRowPointer(stored);
    const auto extent = pages.findRow(pointer);
    if (!extent)
        return std::nullopt;
    return pages.page(pointer.page).subspan(extent->start, extent->size());
}

// Hands each piece of the value's data, in order, to take; false when it cannot be read.
template <typename Take>
bool walkLongValue(PageSource& pages, std::span<const std::uint8_t> stored, Take take) {
    if (stored.size() < kLongValueHeaderSize)
        return false;
    const std::uint32_t word = readU32(stored, 0);
    if (word & kLongValueInlineBit) {
        take(stored.subspan(kLongValueHeaderSize));
        return true;
    }
    const std::uint32_t pointer = readU32(stored, kLongValuePointerOffset);
    if (word & kLongValueSingleRowBit) {
        const auto row = rowAt(pages, pointer);
        if (!row)
            return false;
        take(*row);
        return true;
    }
    if (word & kLongValueFlagBits)
        return false;

    // Only a chain needs a record of the rows seen, to stop at one it comes back to.
    const std::size_t length = word;
    std::size_t taken = 0;
    std::unordered_set<std::uint32_t> visited;
    for (std::uint32_t next = pointer; next != 0;) {
        if (!visited.insert(next).second)
            return false;
        const auto row = rowAt(pages, next);
        if (!row || row->size() < kLongValueLinkSize)
            return false;
        const auto piece = row->subspan(kLongValueLinkSize);
        if (taken + piece.size() > length)
            break;
        take(piece);
        taken += piece.size();
        next = readU32(*row, 0);
    }
    return true;
}

} // namespace

std::optional<std::vector<std::uint8_t>> readLongValue(PageSource& pages,
                                                       std::span<const std::uint8_t> stored) {
    std::vector<std::uint8_t> data;
    if (!walkLongValue(pages, stored, [&](std::span<const std::uint8_t> piece) {
            data.insert(data.end(), piece.begin(), piece.end());
        }))
        return std::nullopt;
    return data;
}

bool canReadLongValue(PageSource& pages, std::span<const std::uint8_t> stored) {
    return walkLongValue(pages, stored, [](std::span<const std::uint8_t>) {});
}

} // namespace jet
