#include "base/printable_text.h"

#include "base/unicode.h"

#include <cstdio>

namespace base {

namespace {

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

std::string hexEscape(unsigned char c) {
    char text[5];
    std::snprintf(text, sizeof text, "\\x%02x", c);
    return text;
}

} // namespace

std::string printableName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte < 0x80) {
            switch (byte) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out += isControl(byte) ? hexEscape(byte) : std::string(1, name[i]);
            }
            ++i;
            continue;
        }
        const std::size_t length = utf8CharacterAt(name, i);
        if (length > 0) {
            out.append(name.substr(i, length));
            i += length;
        } else {
            out += hexEscape(byte);
            ++i;
        }
    }
    return out;
}

} // namespace base
