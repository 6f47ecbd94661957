#include "base/temporary_name.h"

#include <algorithm>
#include <random>

namespace base {

namespace {

bool continuesCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

std::string temporaryName(std::string_view replaced, std::size_t nameMax, std::string_view random) {
    const std::size_t added = 1 + random.size();
    if (nameMax <= added)
        return std::string(random.substr(0, std::max<std::size_t>(nameMax, 1)));
    std::size_t kept = std::min(replaced.size(), nameMax - added);
    if (kept < replaced.size()) {
        // Cut between two characters, never in a UTF-8 sequence, which would leave a name no
        // terminal shows. A sequence is at most 4 bytes: bytes that are no UTF-8 are cut where
        // they stand.
        std::size_t at = kept;
        for (int back = 0; back < 3 && at > 0 && continuesCharacter(replaced[at]); ++back)
            --at;
        if (!continuesCharacter(replaced[at]))
            kept = at;
    }
    std::string name(replaced.substr(0, kept));
    name += '.';
    name += random;
    return name;
}

std::string randomPart() {
    static constexpr std::string_view kCharacters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device source;
    std::uniform_int_distribution<std::size_t> pick(0, kCharacters.size() - 1);
    std::string part;
    for (std::size_t i = 0; i < kRandomPartLength; ++i)
        part += kCharacters[pick(source)];
    return part;
}

} // namespace base
