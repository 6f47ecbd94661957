// Column names as libmdb gives them, where no file our writer makes can hold them: the cut at its
// 256-byte name buffer. The other kinds of names are compared with libmdb itself on a file
// (tests/reliability/reader_comparison_test.cpp).

#include "jet/jet_column_name.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> utf16(const std::u16string& text) {
    std::vector<std::uint8_t> bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

TEST(LibmdbName, EndsBeforeTheFirstCharacterThatOverflowsItsBuffer) {
    struct Case {
        const char* what;
        std::u16string stored;
        std::string name;
    };
    const Case cases[] = {
        {"85 three-byte characters fit, the 86th does not", std::u16string(86, u'名'),
         repeated("名", 85)},
        {"a one-byte character fills the last byte", std::u16string(85, u'名') + u"ab",
         repeated("名", 85) + "a"},
        {"a surrogate's '?' fills the last byte", std::u16string(85, u'名') + u"\xD842\xDFB7",
         repeated("名", 85) + "?"},
        {"128 ASCII letters fit whole", std::u16string(128, u'a'), std::string(128, 'a')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jet::libmdbName(utf16(c.stored)), c.name) << c.what;
}

} // namespace
