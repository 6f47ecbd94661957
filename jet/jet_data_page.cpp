#include "jet/jet_data_page.h"

#include "jet/little_endian.h"

#include <algorithm>
#include <cassert>

namespace jet {

DataPageBuilder::DataPageBuilder(std::uint32_t owner) {
    page_[0] = kPageData;
    page_[1] = 0x01;
    writeU32(page_, kDataOwnerOffset, owner);
}

std::size_t DataPageBuilder::freeSpace() const {
    return lowestRowStart_ - (kDataRowTableOffset + 2 * rowCount_);
}

bool DataPageBuilder::fits(std::size_t rowSize) const {
    return rowCount_ < kMaxRowsPerPage && freeSpace() >= rowSize + 2;
}

std::uint8_t DataPageBuilder::add(std::span<const std::uint8_t> row) {
    assert(fits(row.size()));
    lowestRowStart_ -= row.size();
    std::copy(row.begin(), row.end(), page_.begin() + static_cast<std::ptrdiff_t>(lowestRowStart_));
    writeU16(page_, kDataRowTableOffset + 2 * rowCount_,
             static_cast<std::uint16_t>(lowestRowStart_));
    const auto number = static_cast<std::uint8_t>(rowCount_);
    ++rowCount_;
    return number;
}

const Page& DataPageBuilder::page() {
    writeU16(page_, kDataFreeSpaceOffset, static_cast<std::uint16_t>(freeSpace()));
    writeU16(page_, kDataRowCountOffset, static_cast<std::uint16_t>(rowCount_));
    return page_;
}

PackedRows packRows(const std::vector<std::vector<std::uint8_t>>& rows, std::uint32_t owner,
                    std::uint32_t firstPage) {
    PackedRows packed;
    packed.pointers.reserve(rows.size());
    DataPageBuilder builder(owner);
    for (const auto& row : rows) {
        if (!builder.fits(row.size())) {
            packed.pages.push_back(builder.page());
            builder = DataPageBuilder(owner);
        }
        const auto number = builder.add(row);
        packed.pointers.push_back(
            encodeRowPointer(firstPage + static_cast<std::uint32_t>(packed.pages.size()), number));
    }
    if (!builder.empty())
        packed.pages.push_back(builder.page());
    return packed;
}

} // namespace jet
