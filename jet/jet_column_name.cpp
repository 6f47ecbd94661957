#include "jet/jet_column_name.h"

#include "jet/little_endian.h"

namespace jet {

namespace {

// libmdb's name buffer, less its terminator.
constexpr std::size_t kNameBytes = 256;

bool isSurrogate(std::uint16_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

void appendUtf8(std::uint16_t unit, std::string& out) {
    if (unit < 0x80) {
        out.push_back(static_cast<char>(unit));
    } else if (unit < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
        out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
        out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    }
}

std::size_t utf8Length(std::uint16_t unit) {
    return unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
}

} // namespace

std::vector<std::uint16_t> libmdbNameUnits(std::span<const std::uint8_t> stored) {
    std::vector<std::uint16_t> units;
    if (stored.size() >= 2 && stored[0] == 0xFF && stored[1] == 0xFE) {
        // libmdb's decompress_unicode: a zero byte switches between one-byte characters and
        // UTF-16 units, and is looked for before either.
        bool oneByte = true;
        for (std::size_t i = 2; i < stored.size();) {
            if (stored[i] == 0) {
                oneByte = !oneByte;
                ++i;
            } else if (oneByte) {
                units.push_back(stored[i++]);
            } else if (i + 1 < stored.size()) {
                units.push_back(readU16(stored, i));
                i += 2;
            } else {
                break;
            }
        }
    } else {
        for (std::size_t i = 0; i + 1 < stored.size(); i += 2)
            units.push_back(readU16(stored, i));
    }
    return units;
}

std::string libmdbName(std::span<const std::uint8_t> stored) {
    std::string name;
    for (const std::uint16_t unit : libmdbNameUnits(stored)) {
        if (unit == 0)
            break; // where the C string ends
        // iconv refuses a surrogate, and libmdb writes "?" in its place while there is room.
        const std::size_t length = isSurrogate(unit) ? 1 : utf8Length(unit);
        if (name.size() + length > kNameBytes)
            break; // iconv stops before a character that does not fit
        if (isSurrogate(unit))
            name.push_back('?');
        else
            appendUtf8(unit, name);
    }
    return name;
}

} // namespace jet
