#include "jet_long_value.h"

#include "jet_format.h"
#include "little_endian.h"

#include <unordered_set>

namespace jet {

namespace {

constexpr std::size_t kPointerOffset = 4;
constexpr std::size_t kChainLinkSize = 4;

std::optional<std::span<const std::uint8_t>> rowAt(PageSource& pages, std::uint32_t stored) {
    const RowPointer pointer = decodeRowPointer(stored);
    const auto extent = pages.findRow(pointer);
    if (!extent)
        return std::nullopt;
    return pages.page(pointer.page).subspan(extent->start, extent->size());
}

} // namespace

std::optional<std::vector<std::uint8_t>> readLongValue(PageSource& pages,
                                                       std::span<const std::uint8_t> stored) {
    if (stored.size() < kLongValueHeaderSize)
        return std::nullopt;
    const std::uint32_t word = readU32(stored, 0);
    if (word & kLongValueInlineBit) {
        const auto data = stored.subspan(kLongValueHeaderSize);
        return std::vector<std::uint8_t>(data.begin(), data.end());
    }
    const std::uint32_t pointer = readU32(stored, kPointerOffset);
    if (word & kLongValueSingleRowBit) {
        const auto row = rowAt(pages, pointer);
        if (!row)
            return std::nullopt;
        return std::vector<std::uint8_t>(row->begin(), row->end());
    }
    if (word & kLongValueFlagBits)
        return std::nullopt;

    const std::size_t length = word;
    std::vector<std::uint8_t> data;
    std::unordered_set<std::uint32_t> visited;
    for (std::uint32_t next = pointer; next != 0;) {
        if (!visited.insert(next).second)
            return std::nullopt;
        const auto row = rowAt(pages, next);
        if (!row || row->size() < kChainLinkSize)
            return std::nullopt;
        const auto piece = row->subspan(kChainLinkSize);
        if (data.size() + piece.size() > length)
            break;
        data.insert(data.end(), piece.begin(), piece.end());
        next = readU32(*row, 0);
    }
    return data;
}

} // namespace jet
