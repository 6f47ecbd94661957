#include "jet_text.h"

namespace jet {

std::size_t decodeJetTextInto(std::span<const std::uint8_t> stored, char16_t* out) {
    char16_t* const begin = out;
    const bool oneByteForm = stored.size() >= 2 && stored[0] == 0xFF && stored[1] == 0xFE;
    if (!oneByteForm) {
        for (std::size_t i = 0; i + 1 < stored.size(); i += 2)
            *out++ = static_cast<char16_t>(stored[i] | (stored[i + 1] << 8));
        return static_cast<std::size_t>(out - begin);
    }
    bool oneByte = true;
    for (std::size_t i = 2; i < stored.size();) {
        if (stored[i] == 0x00) {
            oneByte = !oneByte;
            ++i;
        } else if (oneByte) {
            *out++ = static_cast<char16_t>(stored[i]);
            ++i;
        } else if (i + 1 < stored.size()) {
            *out++ = static_cast<char16_t>(stored[i] | (stored[i + 1] << 8));
            i += 2;
        } else {
            break;
        }
    }
    return static_cast<std::size_t>(out - begin);
}

} // namespace jet
