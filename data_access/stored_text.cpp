#include "data_access/stored_text.h"

#include "data_access/provider_errors.h"
#include "jet/jet_long_value.h"
#include "jet/jet_text.h"

namespace ename::data_access {

QString storedText(std::span<const std::uint8_t> stored) {
    // The text is never longer than its stored bytes.
    QString text(static_cast<qsizetype>(stored.size()), Qt::Uninitialized);
    text.resize(static_cast<qsizetype>(
        jet::decodeJetTextInto(stored, reinterpret_cast<char16_t*>(text.data()))));
    return text;
}

namespace {

std::vector<std::uint8_t> wholeMemo(jet::PageSource& pages, std::span<const std::uint8_t> stored,
                                    const QString& path) {
    auto data = jet::readLongValue(pages, stored);
    if (!data)
        failDamagedFile(path);
    return std::move(*data);
}

} // namespace

QString storedMemo(jet::PageSource& pages, std::span<const std::uint8_t> stored,
                   const QString& path) {
    return storedText(wholeMemo(pages, stored, path));
}

void appendStoredMemoUtf8(jet::PageSource& pages, std::span<const std::uint8_t> stored,
                          const QString& path, std::string& out) {
    jet::appendJetTextUtf8(wholeMemo(pages, stored, path), out);
}

} // namespace ename::data_access
