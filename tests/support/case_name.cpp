#include "tests/support/case_name.h"

#include <cstdint>
#include <cstdio>
#include <utility>

namespace ename::test {

namespace {

bool isAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The code point of the UTF-8 sequence at text[at], and its length; a byte that starts no valid
// sequence stands for itself.
std::pair<std::uint32_t, std::size_t> codePointAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 1 || at + length > text.size())
        return {lead, 1};
    std::uint32_t codePoint = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return {lead, 1};
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    return {codePoint, length};
}

} // namespace

std::string caseName(std::string_view text) {
    std::string name;
    bool separate = false;
    const auto append = [&](const std::string& part) {
        if (separate && !name.empty())
            name += '_';
        separate = false;
        name += part;
    };
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (isAsciiAlnum(c)) {
            append(std::string(1, c));
            ++at;
        } else if (static_cast<unsigned char>(c) < 0x80) {
            separate = true;
            ++at;
        } else {
            const auto [codePoint, length] = codePointAt(text, at);
            char spelled[16];
            std::snprintf(spelled, sizeof spelled, "U%X", static_cast<unsigned>(codePoint));
            separate = true;
            append(spelled);
            separate = true;
            at += length;
        }
    }
    return name.empty() ? "empty" : name;
}

} // namespace ename::test
