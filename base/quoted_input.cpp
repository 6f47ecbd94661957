#include "base/quoted_input.h"

#include "base/printable_text.h"
#include "base/unicode.h"

namespace base {

namespace {

// The bytes of the first maxChars characters of text, never half a UTF-8 sequence.
std::size_t prefixLength(std::string_view text, std::size_t maxChars) {
    std::size_t at = 0;
    for (std::size_t chars = 0; chars < maxChars && at < text.size(); ++chars) {
        const std::size_t length = utf8CharacterAt(text, at);
        at += length > 0 ? length : 1;
    }
    return at;
}

struct Shown {
    std::string text;
    bool cut = false;
};

Shown shown(std::string_view text, std::size_t maxChars) {
    const std::size_t length = prefixLength(text, maxChars);
    return {printableName(text.substr(0, length)), length < text.size()};
}

std::string wholeLength(std::string_view text) {
    return " (" + std::to_string(text.size()) + " bytes)";
}

} // namespace

std::string quotedInput(std::string_view text, char mark) {
    const Shown part = shown(text, kQuotedChars);
    if (!part.cut)
        return mark + part.text + mark;
    return mark + part.text + "…" + mark + wholeLength(text);
}

std::string shownInput(std::string_view text, std::size_t maxChars) {
    const Shown part = shown(text, maxChars);
    if (!part.cut)
        return part.text;
    return part.text + "…" + wholeLength(text);
}

} // namespace base
