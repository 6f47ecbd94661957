#pragma once

// Jet 4 stores text as UTF-16LE; the rest of the system speaks UTF-8. Decoding is strict:
// malformed input is reported, never replaced, so that a bad input file is an error and not
// silently different data.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// UTF-8 to UTF-16; nullopt when the input is not valid UTF-8 (overlong forms, surrogates and
// values above U+10FFFF included).
std::optional<std::u16string> utf8ToUtf16(std::string_view utf8);

bool isValidUtf8(std::string_view utf8);

// The length of the valid UTF-8 character that starts at `at` (1 for ASCII), or 0 when none
// does there: a continuation byte, a lead byte of a broken or overlong sequence, the end.
std::size_t utf8CharacterAt(std::string_view text, std::size_t at);

// Letters A-Z to a-z and nothing else: how names are compared without regard to case in the
// format, independent of the locale.
std::string asciiLower(std::string text);

} // namespace base
