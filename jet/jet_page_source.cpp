#include "jet_page_source.h"

#include "little_endian.h"
#include "rc4.h"

#include <algorithm>

namespace jet {

PageSource::PageSource(std::span<const std::uint8_t> file, std::uint32_t dbKey)
    : file_(file), dbKey_(dbKey) {}

std::span<const std::uint8_t> PageSource::page(std::uint32_t number) {
    const auto stored = file_.subspan(std::size_t{number} * kPageSize, kPageSize);
    if (dbKey_ == 0 || number == kHeaderPage)
        return stored;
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
