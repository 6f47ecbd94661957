#include "jet/jet_page_source.h"

#include "jet/jet_header.h"
#include "jet/little_endian.h"
#include "jet/rc4.h"

namespace jet {

void decodePagesInPlace(std::span<std::uint8_t> file) {
    const auto header = decodeHeader(file);
    if (header.format == FileFormat::Jet4)
        decodePagesInPlace(file, header.dbKey);
}

void decodePagesInPlace(std::span<std::uint8_t> file, std::uint32_t dbKey) {
    decodePages(file, kHeaderPage, dbKey);
    clearPageKey(file, dbKey);
}

void decodePages(std::span<std::uint8_t> part, std::uint32_t firstPage, std::uint32_t dbKey) {
    if (dbKey == 0)
        return;
    const auto pageAt = [&](std::size_t index) {
        return part.subspan(index * kPageSize, kPageSize);
    };
    const std::size_t pages = part.size() / kPageSize;
    std::size_t index = firstPage == kHeaderPage ? 1 : 0;
    for (; index + 1 < pages; index += 2) {
        const auto number = static_cast<std::uint32_t>(firstPage + index);
        rc4ApplyTwo(dbKey ^ number, pageAt(index), dbKey ^ (number + 1), pageAt(index + 1));
    }
    if (index < pages)
        rc4Apply(dbKey ^ static_cast<std::uint32_t>(firstPage + index), pageAt(index));
}

void clearPageKey(std::span<std::uint8_t> file, std::uint32_t dbKey) {
    if (file.size() < kHeaderDbKeyOffset + 4)
        return;
    // The header's masking is a stream of bytes laid over the fields: laying the key's own bytes
    // over the stored ones leaves a key of 0 under the mask.
    for (std::size_t i = 0; i < 4; ++i)
        file[kHeaderDbKeyOffset + i] ^= static_cast<std::uint8_t>(dbKey >> (8 * i));
}

PageSource::PageSource(std::span<const std::uint8_t> file, std::uint32_t dbKey)
    : file_(file), dbKey_(dbKey) {}

std::span<const std::uint8_t> PageSource::decodedPage(std::uint32_t number) {
    const auto stored = file_.subspan(std::size_t{number} * kPageSize, kPageSize);
    auto [it, inserted] = decoded_.try_emplace(number);
    if (inserted) {
        std::copy(stored.begin(), stored.end(), it->second.begin());
        rc4Apply(dbKey_ ^ number, it->second);
    }
    return it->second;
}

std::optional<RowExtent> PageSource::findRow(std::uint32_t pageNumber, std::uint32_t row) {
    if (!contains(pageNumber))
        return std::nullopt;
    return rowExtent(page(pageNumber), row);
}

} // namespace jet
