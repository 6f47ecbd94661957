#include "jet_text.h"

namespace ename {

QString decodeJetText(std::span<const std::uint8_t> stored) {
    QString text;
    const bool oneByteForm = stored.size() >= 2 && stored[0] == 0xFF && stored[1] == 0xFE;
    if (!oneByteForm) {
        text.reserve(static_cast<qsizetype>(stored.size() / 2));
        for (std::size_t i = 0; i + 1 < stored.size(); i += 2)
            text.append(QChar(static_cast<char16_t>(stored[i] | (stored[i + 1] << 8))));
        return text;
    }
    bool oneByte = true;
    for (std::size_t i = 2; i < stored.size();) {
        if (stored[i] == 0x00) {
            oneByte = !oneByte;
            ++i;
        } else if (oneByte) {
            text.append(QChar(static_cast<char16_t>(stored[i])));
            ++i;
        } else if (i + 1 < stored.size()) {
            text.append(QChar(static_cast<char16_t>(stored[i] | (stored[i + 1] << 8))));
            i += 2;
        } else {
            break;
        }
    }
    return text;
}

} // namespace ename
