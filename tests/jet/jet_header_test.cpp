// The header codec against engine-written files and against its own encoder.

#include "jet/jet_header.h"
#include "jet/rc4.h"
#include "tests/support/database_fixture.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>

namespace {

using namespace jet;

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct EngineFile {
    const char* file;
    std::optional<std::u16string> password;
};
void PrintTo(const EngineFile& engineFile, std::ostream* out) {
    *out << engineFile.file;
}

class EngineWrittenHeader : public ::testing::TestWithParam<EngineFile> {};

TEST_P(EngineWrittenHeader, GivesFormatAndPassword) {
    const auto dir = ename::test::engineFixturesDir();
    if (!dir)
        GTEST_SKIP() << "engine-written fixtures not present";
    const auto info = decodeHeader(readFile(*dir / GetParam().file));
    EXPECT_EQ(info.format, FileFormat::Jet4);
    EXPECT_EQ(info.codePage, 1252);
    EXPECT_EQ(info.dbKey, 0u);
    EXPECT_GT(info.creationDate, 36000.0); // written by the engine in this century
    EXPECT_EQ(info.password, GetParam().password);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EngineWrittenHeader,
                         ::testing::Values(EngineFile{"V2000_with-password.mdb", u"password"},
                                           EngineFile{"V2000_no-password.mdb", std::nullopt},
                                           EngineFile{"DateTestDatabase.mdb", std::nullopt}),
                         [](const auto& testParam) {
                             std::string name = testParam.param.file;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(HeaderCodec, RoundTripsEverySetting) {
    const std::u16string passwords[] = {u"", u"a", u"123456abcdefg", u"李伟密码",
                                        u"01234567890123456789"};
    const double dates[] = {0.25, 44568.68, 46000.0};
    const std::uint32_t keys[] = {0, 0x12345678, 0xFFFFFFFF};
    for (const auto& password : passwords)
        for (const double date : dates)
            for (const auto key : keys) {
                const auto page = encodeHeader({password, key, date, 1252});
                const auto info = decodeHeader(page);
                SCOPED_TRACE(testing::Message() << "date " << date << " key " << key);
                EXPECT_EQ(info.format, FileFormat::Jet4);
                EXPECT_EQ(info.dbKey, key);
                EXPECT_EQ(info.creationDate, date);
                EXPECT_EQ(info.password, password.empty() ? std::nullopt : std::optional(password));
            }
}

// Access writes "no password" as the bare date mask; a zero field would read back as a
// one-character password once the date mask is taken off.
TEST(HeaderCodec, NoPasswordIsStoredAsTheDateMaskLikeTheEngine) {
    const auto dir = ename::test::engineFixturesDir();
    const double date = 44568.68; // the mask 18 AE 00 00
    auto page = encodeHeader({u"", 0, date, 1252});
    jet::rc4Apply(kHeaderMaskKey,
                  std::span(page).subspan(kHeaderMaskedOffset, kHeaderMaskedLengthJet4));
    for (std::size_t i = 0; i < kHeaderPasswordLengthJet4; i += 4) {
        EXPECT_EQ(page[kHeaderPasswordOffset + i], 0x18);
        EXPECT_EQ(page[kHeaderPasswordOffset + i + 1], 0xAE);
        EXPECT_EQ(page[kHeaderPasswordOffset + i + 2], 0x00);
        EXPECT_EQ(page[kHeaderPasswordOffset + i + 3], 0x00);
    }
    if (dir) {
        // The engine's own no-password file stores its field the same way.
        auto engine = readFile(*dir / "V2000_no-password.mdb");
        const auto engineDate = decodeHeader(engine).creationDate;
        jet::rc4Apply(kHeaderMaskKey,
                      std::span(engine).subspan(kHeaderMaskedOffset, kHeaderMaskedLengthJet4));
        const auto days = static_cast<std::uint32_t>(engineDate);
        EXPECT_EQ(engine[kHeaderPasswordOffset], static_cast<std::uint8_t>(days));
        EXPECT_EQ(engine[kHeaderPasswordOffset + 1], static_cast<std::uint8_t>(days >> 8));
    }
}

TEST(HeaderCodec, TellsOtherFormatsApart) {
    const auto jet4 = encodeHeader({u"", 0, 1.0, 1252});
    auto jet3 = jet4;
    jet3[kHeaderVersionOffset] = 0;
    auto ace = jet4;
    std::memcpy(ace.data() + kHeaderMagicOffset, "Standard ACE DB", 15);
    ace[kHeaderVersionOffset] = 2;
    auto wrongMagic = jet4;
    wrongMagic[kHeaderMagicOffset] = 'X';
    auto wrongPageType = jet4;
    wrongPageType[0] = 0x01;
    std::vector<std::uint8_t> noise(kPageSize);
    std::mt19937 random(7);
    for (auto& b : noise)
        b = static_cast<std::uint8_t>(random());

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        FileFormat format;
    };
    const Case cases[] = {
        {"Jet 4", {jet4.begin(), jet4.end()}, FileFormat::Jet4},
        {"Jet 3", {jet3.begin(), jet3.end()}, FileFormat::Jet3},
        {"ACE", {ace.begin(), ace.end()}, FileFormat::Ace},
        {"wrong magic", {wrongMagic.begin(), wrongMagic.end()}, FileFormat::NotJet},
        {"wrong page type", {wrongPageType.begin(), wrongPageType.end()}, FileFormat::NotJet},
        {"random bytes", noise, FileFormat::NotJet},
        {"empty", {}, FileFormat::NotJet},
        {"cut inside the masked block", {jet4.begin(), jet4.begin() + 0x80}, FileFormat::NotJet},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeHeader(c.bytes).format, c.format) << c.what;
}

TEST(HeaderCodec, RefusesPasswordsTheFormatCannotHold) {
    EXPECT_THROW(encodeHeader({u"012345678901234567890", 0, 1.0, 1252}), std::invalid_argument);
    EXPECT_THROW(encodeHeader({std::u16string(u"ab\0cd", 5), 0, 1.0, 1252}), std::invalid_argument);
}

} // namespace
