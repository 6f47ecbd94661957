#include "jet/jet_object_name.h"

#include "base/printable_text.h"
#include "base/quoted_input.h"
#include "base/unicode.h"
#include "jet/jet_text.h"
#include "jet/jet_write_error.h"

#include <cstdio>
#include <optional>

namespace jet {

namespace {

// The format allows 64 characters.
constexpr std::size_t kMaxNameChars = 64;

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

// What is wrong with the name as a name of either kind, if anything.
std::optional<std::string> commonFault(const std::string& name) {
    if (name.empty())
        return "a name cannot be empty";
    const auto units = base::utf8ToUtf16(name);
    if (!units)
        return "not valid UTF-8";
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (isControl(byte)) {
            char code[7];
            std::snprintf(code, sizeof code, "U+%04X", byte);
            return std::string("a name cannot hold the control character ") + code;
        }
    }
    // libmdb reads every name as UCS-2, which has no characters beyond U+FFFF: it gives each
    // half of one back as "?", or (built without iconv) the name as nothing at all. Every other
    // character comes back as written.
    for (std::size_t i = 0; i + 1 < units->size(); ++i) {
        const char16_t high = (*units)[i];
        if (high >= 0xD800 && high <= 0xDBFF) {
            const unsigned character =
                0x10000 + ((high - 0xD800u) << 10) + ((*units)[i + 1] - 0xDC00u);
            char code[12];
            std::snprintf(code, sizeof code, "U+%04X", character);
            return std::string("a name cannot hold ") + code +
                   " or any other character beyond U+FFFF, which libmdb gives back as \"??\"";
        }
    }
    if (units->size() > kMaxNameChars)
        return "longer than " + std::to_string(kMaxNameChars) + " characters";
    if (const auto character = unstorableCharacter(*units))
        return unstorableTextReason(*character);
    return std::nullopt;
}

} // namespace

void checkTableName(const std::string& name) {
    auto fault = commonFault(name);
    if (!fault && name.find(']') != std::string::npos)
        fault = "a table name cannot hold \"]\", which ends a bracketed name in a statement";
    if (fault)
        throw JetNameError("invalid table name " + base::quotedInput(name) + ": " + *fault);
}

void checkColumnName(const std::string& tableName, const std::string& name) {
    if (const auto fault = commonFault(name))
        throw JetNameError("table " + base::printableName(tableName) + ": invalid column name " +
                           base::quotedInput(name) + ": " + *fault);
}

} // namespace jet
