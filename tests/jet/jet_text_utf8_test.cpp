// Stored text decoded straight to UTF-8: the bytes the program's own text gives for the same
// value, so that enamedb dump writes what it wrote when every value went through QString.

#include "jet/jet_text.h"

#include <QString>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

struct StoredTextCase {
    const char* name;
    std::vector<std::uint8_t> stored;
    std::string utf8;
};

void PrintTo(const StoredTextCase& c, std::ostream* out) {
    *out << c.name;
}

// What the program's own text gives in UTF-8 for the same stored bytes.
std::string throughProgramsText(const std::vector<std::uint8_t>& stored) {
    QString text(static_cast<qsizetype>(stored.size()), Qt::Uninitialized);
    text.resize(static_cast<qsizetype>(
        jet::decodeJetTextInto(stored, reinterpret_cast<char16_t*>(text.data()))));
    return text.toUtf8().toStdString();
}

class JetTextUtf8 : public ::testing::TestWithParam<StoredTextCase> {};

TEST_P(JetTextUtf8, AppendsWhatTheProgramsTextGivesInUtf8) {
    const auto& c = GetParam();
    std::string out = "before|";
    jet::appendJetTextUtf8(c.stored, out);
    EXPECT_EQ(out, "before|" + c.utf8);
    EXPECT_EQ(throughProgramsText(c.stored), c.utf8) << "the program's own text reads otherwise";
}

// Bytes of any kind, in either form, rich in zero bytes and surrogates, short and longer than a
// Text value: both ways read them alike.
TEST(JetTextUtf8Any, ReadsAsTheProgramsTextDoes) {
    std::mt19937 random(20261219);
    for (int round = 0; round < 20000; ++round) {
        std::vector<std::uint8_t> stored(random() % (round % 100 == 0 ? 3000 : 40));
        const bool surrogateRich = random() % 2;
        for (auto& b : stored) {
            const auto r = static_cast<std::uint32_t>(random());
            b = !surrogateRich ? static_cast<std::uint8_t>(r)
                : r % 4 == 0   ? 0
                : r % 3 == 0   ? static_cast<std::uint8_t>(0xD8 + (r >> 8) % 8)
                               : static_cast<std::uint8_t>(r >> 16);
        }
        if (stored.size() >= 2 && random() % 2) {
            stored[0] = 0xFF;
            stored[1] = 0xFE;
        }
        std::string out;
        jet::appendJetTextUtf8(stored, out);
        ASSERT_EQ(out, throughProgramsText(stored)) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(
    StoredForms, JetTextUtf8,
    ::testing::Values(
        StoredTextCase{"Empty", {}, ""}, StoredTextCase{"Utf16Ascii", {'A', 0, 'b', 0}, "Ab"},
        StoredTextCase{"Utf16TwoAndThreeByteCharacters",
                       {0xE9, 0x00, 0xFF, 0x07, 0x00, 0x08, 0x0C, 0x5E, 0xFF, 0xFF},
                       "\xC3\xA9\xDF\xBF\xE0\xA0\x80\xE5\xB8\x8C\xEF\xBF\xBF"},
        StoredTextCase{"Utf16SurrogatePair", {0x3D, 0xD8, 0x00, 0xDE}, "\xF0\x9F\x98\x80"},
        StoredTextCase{"Utf16LastPairOfUnicode", {0xFF, 0xDB, 0xFF, 0xDF}, "\xF4\x8F\xBF\xBF"},
        StoredTextCase{"Utf16HighSurrogateAtTheEnd", {'a', 0, 0x3D, 0xD8}, "a?"},
        StoredTextCase{"Utf16HighSurrogateBeforeACharacter", {0x3D, 0xD8, 'a', 0}, "?a"},
        StoredTextCase{"Utf16LowSurrogateAlone", {0x00, 0xDE, 'a', 0}, "?a"},
        StoredTextCase{"Utf16TwoHighSurrogatesThenALow",
                       {0x3D, 0xD8, 0x3D, 0xD8, 0x00, 0xDE},
                       "?\xF0\x9F\x98\x80"},
        StoredTextCase{"Utf16OddLengthDropsTheLastByte", {'a', 0, 'b'}, "a"},
        StoredTextCase{"OneByteOnly", {0xFF}, ""}, StoredTextCase{"MarkerOnly", {0xFF, 0xFE}, ""},
        StoredTextCase{"OneByteAscii", {0xFF, 0xFE, 'A', 'b', '\t', '\\'}, "Ab\t\\"},
        StoredTextCase{"OneByteLatin1", {0xFF, 0xFE, 'Z', 'o', 0xEB, 0xFF}, "Zo\xC3\xAB\xC3\xBF"},
        StoredTextCase{"OneByteSwitchingToUtf16AndBack",
                       {0xFF, 0xFE, 'A', 0x00, 0x0C, 0x5E, 0x00, 'B'},
                       "A\xE5\xB8\x8C"
                       "B"},
        StoredTextCase{
            "OneByteUtf16RunCutShort", {0xFF, 0xFE, 0x00, 0x0C, 0x5E, 'A'}, "\xE5\xB8\x8C"},
        // Two zero bytes switch out and back in: the units on either side are neighbours.
        StoredTextCase{"OneBytePairAcrossAnEmptyRun",
                       {0xFF, 0xFE, 0x00, 0x3D, 0xD8, 0x00, 0x00, 0x01, 0xDE},
                       "\xF0\x9F\x98\x81"},
        StoredTextCase{"OneByteHighSurrogateBeforeAOneByteCharacter",
                       {0xFF, 0xFE, 0x00, 0x3D, 0xD8, 0x00, 'a'},
                       "?a"},
        StoredTextCase{"OneByteHighSurrogateAtTheEnd", {0xFF, 0xFE, 0x00, 0x3D, 0xD8}, "?"}),
    [](const ::testing::TestParamInfo<StoredTextCase>& shown) {
        return std::string(shown.param.name);
    });

} // namespace
