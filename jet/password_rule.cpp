#include "jet/password_rule.h"

#include "base/unicode.h"

namespace jet {

namespace {

bool isSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

} // namespace

void checkPassword(std::u16string_view units) {
    // The plane is checked before the length, so that a password of characters beyond U+FFFF
    // is told what is wrong with it rather than that it is too long.
    for (const char16_t unit : units) {
        if (isSurrogate(unit))
            throw PasswordError("the database password holds a character beyond U+FFFF; it may "
                                "hold only characters up to U+FFFF");
        if (unit == u'\0')
            throw PasswordError("the database password holds U+0000");
    }
    if (units.size() > kMaxPasswordCharacters)
        throw PasswordError("the database password is longer than " +
                            std::to_string(kMaxPasswordCharacters) + " characters");
}

std::u16string checkedPassword(std::string_view utf8) {
    auto units = base::utf8ToUtf16(utf8);
    if (!units)
        throw PasswordError("the database password is not valid UTF-8");
    checkPassword(*units);
    return std::move(*units);
}

} // namespace jet
