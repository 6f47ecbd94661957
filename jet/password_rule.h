#pragma once

// What a database password may be, for everything that takes one: the writer, the header codec,
// enamedb and the build's own setting (which the build hands to enamedb). One rule, so that no
// step accepts a password another refuses.
//
// The header keeps the password in 20 UTF-16 units. A user counts characters, and a character
// beyond U+FFFF takes two units, so "20 characters" and "fits the header" part there. The rule
// keeps them one: at most 20 characters, each in the Basic Multilingual Plane, where a character
// is exactly one unit. U+0000 is refused too: the header cannot tell it from the field's end.
// Empty means no password; whether a database may go without one is the caller's choice.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace jet {

inline constexpr std::size_t kMaxPasswordCharacters = 20;

// A password the rule refuses. The message says why and never holds the password.
class PasswordError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The password as the header stores it. Throws PasswordError for UTF-8 that is not valid or a
// password the rule refuses.
std::u16string checkedPassword(std::string_view utf8);

// Throws PasswordError for units the rule refuses (a surrogate is a character beyond U+FFFF or
// half of none).
void checkPassword(std::u16string_view units);

} // namespace jet
