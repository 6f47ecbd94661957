#include "jet_text.h"

namespace jet {

std::u16string decodeJetText(std::span<const std::uint8_t> stored) {
    std::u16string text;
    const bool oneByteForm = stored.size() >= 2 && stored[0] == 0xFF && stored[1] == 0xFE;
    if (!oneByteForm) {
        text.reserve(stored.size() / 2);
        for (std::size_t i = 0; i + 1 < stored.size(); i += 2)
            text.push_back(static_cast<char16_t>(stored[i] | (stored[i + 1] << 8)));
        return text;
    }
    bool oneByte = true;
    for (std::size_t i = 2; i < stored.size();) {
        if (stored[i] == 0x00) {
            oneByte = !oneByte;
            ++i;
        } else if (oneByte) {
            text.push_back(static_cast<char16_t>(stored[i]));
            ++i;
        } else if (i + 1 < stored.size()) {
            text.push_back(static_cast<char16_t>(stored[i] | (stored[i + 1] << 8)));
            i += 2;
        } else {
            break;
        }
    }
    return text;
}

} // namespace jet
