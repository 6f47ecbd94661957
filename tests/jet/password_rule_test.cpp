// The password rule decides alike wherever a password enters the format: given as UTF-8, given
// as the header's units, handed to the header codec and to the writer.

#include "base/unicode.h"
#include "jet/jet_header.h"
#include "jet/jet_writer.h"
#include "jet/password_rule.h"
#include "tests/support/repeated_text.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace jet;
using ename::test::repeat;

namespace {

struct PasswordCase {
    const char* what;
    std::string utf8;
    const char* refusal; // nullptr: accepted
};
void PrintTo(const PasswordCase& c, std::ostream* out) {
    *out << c.what;
}

const std::string kEmoji = "\U0001F600";
const std::string kHan = "密";

class PasswordRule : public ::testing::TestWithParam<PasswordCase> {};

// The refusal of a rule's step, or nullopt when it took the password.
template <typename Step> std::optional<std::string> refusalOf(Step step) {
    try {
        step();
    } catch (const PasswordError& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

} // namespace

TEST_P(PasswordRule, EveryEntryDecidesAlike) {
    const auto& c = GetParam();
    const auto fromUtf8 = refusalOf([&] { checkedPassword(c.utf8); });
    const std::vector<Table> tables = {{"T", {{"c", ColumnType::Text}}, {}}};
    const auto written = refusalOf([&] { writeDatabase(tables, {c.utf8, 0, 1.0}); });
    if (!c.refusal) {
        EXPECT_EQ(fromUtf8, std::nullopt);
        EXPECT_EQ(written, std::nullopt);
        EXPECT_EQ(checkedPassword(c.utf8), *base::utf8ToUtf16(c.utf8));
    } else {
        ASSERT_TRUE(fromUtf8.has_value());
        EXPECT_NE(fromUtf8->find(c.refusal), std::string::npos) << *fromUtf8;
        EXPECT_EQ(written, fromUtf8);
        // The message says why, never what was given.
        if (!c.utf8.empty()) {
            EXPECT_EQ(fromUtf8->find(c.utf8), std::string::npos) << *fromUtf8;
        }
    }
    // Valid UTF-8 reaches the header codec as units; it decides as the UTF-8 entry did.
    if (const auto units = base::utf8ToUtf16(c.utf8)) {
        EXPECT_EQ(refusalOf([&] { checkPassword(*units); }), fromUtf8);
        EXPECT_EQ(refusalOf([&] { encodeHeader(HeaderSettings{*units, 0, 1.0, 1252}); }), fromUtf8);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordRule,
    ::testing::Values(PasswordCase{"empty_for_none", "", nullptr},
                      PasswordCase{"ascii", "123456abcdefg", nullptr},
                      PasswordCase{"20_ascii", std::string(20, 'p'), nullptr},
                      PasswordCase{"21_ascii", std::string(21, 'p'), "longer than 20 characters"},
                      // 7 characters, 21 bytes: characters count, not bytes.
                      PasswordCase{"7_han", repeat(kHan, 7), nullptr},
                      PasswordCase{"20_han", repeat(kHan, 20), nullptr},
                      PasswordCase{"21_han", repeat(kHan, 21), "longer than 20 characters"},
                      PasswordCase{"last_of_the_plane", "pw\xEF\xBF\xBF", nullptr},
                      // One character to a user, two units to the header: refused, however short.
                      PasswordCase{"one_beyond_the_plane", kEmoji, "beyond U+FFFF"},
                      PasswordCase{"ten_beyond_the_plane", repeat(kEmoji, 10), "beyond U+FFFF"},
                      PasswordCase{"21_beyond_the_plane", repeat(kEmoji, 21), "beyond U+FFFF"},
                      PasswordCase{"nul", std::string("ab\0cd", 5), "U+0000"},
                      PasswordCase{"invalid_utf8", "pw\xFF", "not valid UTF-8"},
                      PasswordCase{"encoded_surrogate", "pw\xED\xA0\x80", "not valid UTF-8"}),
    [](const auto& testParam) { return std::string(testParam.param.what); });

TEST(PasswordRule, ALoneSurrogateUnitIsNoCharacter) {
    EXPECT_THROW(checkPassword(u"pw\xD800"), PasswordError);
    EXPECT_THROW(checkPassword(u"\xDC00pw"), PasswordError);
}
