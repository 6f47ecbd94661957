#pragma once

// Input as an error message shows it: on one line and short, however long the input is, so that
// a 200 MB column name gives a message of a line and not of 200 MB.

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

// Long enough that every table and column name the format allows shows whole.
inline constexpr std::size_t kQuotedChars = 64;
// Paths run longer than names; most show whole.
inline constexpr std::size_t kQuotedPathChars = 240;

// text between two marks, in printableName's one-line form, cut after kQuotedChars characters
// (a character is a whole UTF-8 sequence, or one byte that starts none) with an ellipsis and the
// whole length in bytes: "abc…" (200000000 bytes).
std::string quotedInput(std::string_view text, char mark = '"');

// The same without the marks, cut after maxChars characters: for a path, which may begin a
// message ("PATH:3: ...").
std::string shownInput(std::string_view text, std::size_t maxChars = kQuotedPathChars);

} // namespace base
