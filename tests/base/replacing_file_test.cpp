// The temporary file a ReplacingFile writes: its name fits in the folder whatever the
// destination's length and still says whose it is, and, unnamed or named, nothing of it is left
// once the ReplacingFile is gone.

#include "base/replacing_file.h"
#include "base/temporary_name.h"
#include "tests/support/repeated_text.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_files.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace ename::test {
namespace {

namespace fs = std::filesystem;

struct NameCase {
    const char* what;
    std::string replaced;
    std::size_t nameMax;
    std::string expected; // with "RANDOM" for the random part
};
void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.what;
}

class TemporaryName : public ::testing::TestWithParam<NameCase> {};

TEST_P(TemporaryName, FitsTheFolderAndKeepsWholeCharacters) {
    const auto& c = GetParam();
    const std::string name = base::temporaryName(c.replaced, c.nameMax, "RANDOM");
    EXPECT_EQ(name, c.expected);
    EXPECT_LE(name.size(), c.nameMax);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemporaryName,
    ::testing::Values(
        NameCase{"short", "out.dat", 255, "out.dat.RANDOM"},
        NameCase{"fits_exactly", std::string(248, 'a'), 255, std::string(248, 'a') + ".RANDOM"},
        NameCase{"ascii_255", std::string(255, 'a'), 255, std::string(248, 'a') + ".RANDOM"},
        // 248 bytes would end two bytes into the 83rd character.
        NameCase{"han_255", repeat("名", 85), 255, repeat("名", 82) + ".RANDOM"},
        NameCase{"four_byte", repeat("😀", 63), 255, repeat("😀", 62) + ".RANDOM"},
        // No UTF-8 to keep whole: cut where the limit falls.
        NameCase{"not_utf8", std::string(255, '\x80'), 255, std::string(248, '\x80') + ".RANDOM"},
        // An old file system's 14 bytes.
        NameCase{"small_name_max", "database.dat", 14, "databas.RANDOM"}),
    [](const auto& testParam) { return std::string(testParam.param.what); });

using Temporary = base::ReplacingFile::Temporary;

struct FileCase {
    const char* what;
    std::string name;
    Temporary temporary;
};
void PrintTo(const FileCase& c, std::ostream* out) {
    *out << c.what;
}

class ReplacingFileTemporary : public ::testing::TestWithParam<FileCase> {
protected:
    TempDir dir;
};

TEST_P(ReplacingFileTemporary, FitsBesideTheOutputAndIsGoneAfterwards) {
    const auto& c = GetParam();
    const auto out = dir / c.name;
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "abandoned");
        writeText(out, "old");
        {
            base::ReplacingFile file(out, c.temporary);
            file.write(std::vector<std::uint8_t>{'n', 'e', 'w'});
            const auto names = namesIn(dir.path());
            if (c.temporary == Temporary::UnnamedWherePossible) {
                EXPECT_EQ(names, std::vector<std::string>{c.name})
                    << "an unnamed file shows nowhere";
            } else {
                ASSERT_EQ(names.size(), 2u);
                const std::string temporary = names[0] == c.name ? names[1] : names[0];
                EXPECT_LE(temporary.size(), 255u);
                // The output's name, as much of it as fits, a dot and the random part.
                const std::size_t kept = temporary.size() - 1 - base::kRandomPartLength;
                EXPECT_EQ(temporary.substr(0, kept), c.name.substr(0, kept));
                EXPECT_EQ(temporary[kept], '.');
            }
            if (commit)
                file.commit();
        }
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{c.name});
        EXPECT_EQ(readText(out), commit ? "new" : "old");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplacingFileTemporary,
    ::testing::Values(FileCase{"unnamed", "out.dat", Temporary::UnnamedWherePossible},
                      FileCase{"named", "out.dat", Temporary::Named},
                      FileCase{"unnamed_ascii_255", std::string(255, 'a'),
                               Temporary::UnnamedWherePossible},
                      FileCase{"named_ascii_255", std::string(255, 'a'), Temporary::Named},
                      FileCase{"named_han_255", repeat("名", 85), Temporary::Named},
                      FileCase{"named_han_254", "a" + repeat("名", 84) + "b", Temporary::Named}),
    [](const auto& testParam) { return std::string(testParam.param.what); });

} // namespace
} // namespace ename::test
