#pragma once

// Text and Memo values as the program reads them, decoded from their stored bytes straight into
// its own text.

#include "jet/jet_page_source.h"

#include <QString>
#include <cstdint>
#include <span>
#include <string>

namespace ename::data_access {

QString storedText(std::span<const std::uint8_t> stored);

// A Memo value whole, from the bytes its row holds for it; throws the damaged-file error for
// path when it cannot be read whole.
QString storedMemo(jet::PageSource& pages, std::span<const std::uint8_t> stored,
                   const QString& path);
// The same Memo value appended to out as UTF-8.
void appendStoredMemoUtf8(jet::PageSource& pages, std::span<const std::uint8_t> stored,
                          const QString& path, std::string& out);

} // namespace ename::data_access
