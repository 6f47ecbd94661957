#pragma once

// Text and Memo values as the program reads them, decoded from their stored bytes straight into
// its own text.

#include "jet_page_source.h"

#include <QString>
#include <cstdint>
#include <span>

namespace ename {

QString storedText(std::span<const std::uint8_t> stored);

// A Memo value whole, from the bytes its row holds for it; throws the damaged-file error for
// path when it cannot be read whole.
QString storedMemo(jet::PageSource& pages, std::span<const std::uint8_t> stored,
                   const QString& path);

} // namespace ename
