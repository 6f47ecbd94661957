// Stored text decoded into UTF-16 units, as the window's path takes it into the program's string:
// plain UTF-16LE, or after FF FE the one-byte form whose zero bytes switch between one-byte
// characters and UTF-16 units, read as libmdb 1.0 expands it (decompress_unicode, then UCS-2
// that leaves an odd last byte alone). Input and output both end where an inaccessible page
// begins, so a read past the stored bytes or a write past the room promised crashes the test.

#include "jet/jet_text.h"
#include "tests/jet/guarded_memory.h"
#include "tests/support/bytes.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using ename::test::Bytes;

// The units decoded, into room for exactly as many units as there are stored bytes.
std::u16string decoded(const Bytes& stored) {
    const ename::test::GuardedMemory input(stored.size());
    std::copy(stored.begin(), stored.end(), input.bytes().begin());
    const ename::test::GuardedMemory output(2 * stored.size());
    auto* const units = reinterpret_cast<char16_t*>(output.bytes().data());
    const std::size_t count = jet::decodeJetTextInto(input.bytes(), units);
    EXPECT_LE(count, stored.size());
    return std::u16string(units, std::min(count, stored.size()));
}

struct TextCase {
    const char* name;
    Bytes stored;
    std::u16string units;
};

void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.name;
}

class JetText : public testing::TestWithParam<TextCase> {};

TEST_P(JetText, DecodesTheUnitsLibmdbExpandsItTo) {
    EXPECT_EQ(decoded(GetParam().stored), GetParam().units);
}

INSTANTIATE_TEST_SUITE_P(
    Utf16, JetText,
    testing::Values(
        TextCase{"Empty", {}, u""}, TextCase{"Ascii", {'A', 0, 'b', 0}, u"Ab"},
        TextCase{"LittleEndianUnits", {0x0C, 0x5E, 0xE9, 0x00}, u"\u5E0C\u00E9"},
        // Units are kept as stored: a pair stays a pair, a lone surrogate stays alone, and the
        // program's own text decides how to show it.
        TextCase{"SurrogatePair", {0x3D, 0xD8, 0x00, 0xDE}, u"\U0001F600"},
        TextCase{"LoneHighSurrogate", {'a', 0, 0x3D, 0xD8}, u"a\xD83D"},
        TextCase{"LoneLowSurrogate",
                 {0x00, 0xDE, 'a', 0},
                 u"\xDE00"
                 u"a"},
        TextCase{"OddLastByteLeftOut", {'a', 0, 'b'}, u"a"}, TextCase{"OneByteOnly", {0xFF}, u""},
        // Only FF FE at the start is the marker: FE FF, FF 00, or FF FE later on are units.
        TextCase{"ReversedMarkerIsAUnit",
                 {0xFE, 0xFF, 'a', 0},
                 u"\uFFFE"
                 u"a"},
        TextCase{"FfWithoutFeIsAUnit",
                 {0xFF, 0x00, 'A', 0},
                 u"\u00FF"
                 u"A"},
        TextCase{"MarkerAfterTheStartIsAUnit", {'a', 0, 0xFF, 0xFE}, u"a\uFEFF"}),
    [](const testing::TestParamInfo<TextCase>& shown) { return std::string(shown.param.name); });

INSTANTIATE_TEST_SUITE_P(
    OneByteForm, JetText,
    testing::Values(
        TextCase{"MarkerOnly", {0xFF, 0xFE}, u""},
        TextCase{
            "OneByteCharactersAreLatin1", {0xFF, 0xFE, 'Z', 'o', 0xEB, 0xFF}, u"Zo\u00EB\u00FF"},
        TextCase{"SwitchesToUnitsAndBack",
                 {0xFF, 0xFE, 'A', 0x00, 0x0C, 0x5E, 0x3D, 0xD8, 0x01, 0xDE, 0x00, 'B'},
                 u"A\u5E0C\U0001F601B"},
        TextCase{"EndsInUnits", {0xFF, 0xFE, 'A', 0x00, 0x0C, 0x5E}, u"A\u5E0C"},
        // A zero byte where a unit would start switches back, so a unit with a zero low byte
        // (here U+0100) cannot be stored in the form: its high byte is read as a character.
        TextCase{"ZeroLowByteSwitchesBack", {0xFF, 0xFE, 0x00, 0x00, 0x01}, u"\u0001"},
        TextCase{"OnlySwitches", {0xFF, 0xFE, 0x00, 0x00, 0x00}, u""},
        // Two zero bytes switch out and back: the units either side are neighbours.
        TextCase{"EmptyRunBetweenUnits",
                 {0xFF, 0xFE, 0x00, 0x3D, 0xD8, 0x00, 0x00, 0x01, 0xDE},
                 u"\U0001F601"},
        TextCase{"UnitCutShortIsLeftOut", {0xFF, 0xFE, 'A', 0x00, 0x0C, 0x5E, 'B'}, u"A\u5E0C"},
        TextCase{"SwitchWithOneByteAfterIt", {0xFF, 0xFE, 0x00, 'A'}, u""},
        TextCase{"MarkerAgainIsTwoCharacters", {0xFF, 0xFE, 0xFF, 0xFE}, u"\u00FF\u00FE"}),
    [](const testing::TestParamInfo<TextCase>& shown) { return std::string(shown.param.name); });

// Bytes of any kind in either form, rich in zero bytes: never a unit more than the bytes, never a
// byte read past them (the guard page sees both).
TEST(JetTextAny, StaysInsideItsBytesAndItsRoom) {
    std::mt19937 random(20261219);
    for (int round = 0; round < 5000; ++round) {
        Bytes stored(random() % 24);
        for (auto& b : stored)
            b = random() % 3 == 0 ? 0 : static_cast<std::uint8_t>(random());
        if (stored.size() >= 2 && random() % 2) {
            stored[0] = 0xFF;
            stored[1] = 0xFE;
        }
        decoded(stored);
        if (testing::Test::HasFailure())
            FAIL() << "round " << round;
    }
}

} // namespace
