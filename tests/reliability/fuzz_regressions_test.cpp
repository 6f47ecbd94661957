// Every input that ever crashed or hung the reader, replayed through the submit path without
// libFuzzer; and the engine-written files, which must read whole.

#include "tests/reliability/reliability_support.h"
#include "tests/support/database_fixture.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().filename() != "README.md")
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(FuzzRegressions, EachReadsOrFailsClearlyAndLeavesTheFileAlone) {
    const auto inputs = filesIn(ENAME_FUZZ_REGRESSIONS_DIR);
    if (inputs.empty())
        GTEST_SKIP() << "no regression inputs in " << ENAME_FUZZ_REGRESSIONS_DIR;
    ename::test::TempDir dir;
    for (const auto& input : inputs) {
        const auto run =
            ename::test::runOnDamagedFile(dir / "ename.dat", ename::test::readBytes(input));
        EXPECT_EQ(run.fault, "") << input.filename();
    }
}

TEST(EngineFiles, ReadWholeThroughTheChecks) {
    const auto folder = ename::test::engineFixturesDir();
    if (!folder)
        GTEST_SKIP() << "no engine-written files";
    ename::test::TempDir dir;
    for (const auto& input : filesIn(*folder)) {
        if (input.extension() != ".mdb")
            continue;
        const auto run =
            ename::test::runOnDamagedFile(dir / "ename.dat", ename::test::readBytes(input));
        EXPECT_EQ(run.result.outcome, ename::fuzz::SubmitOutcome::Read)
            << input.filename() << ": " << run.result.errors.join(u'\n').toStdString();
        EXPECT_EQ(run.fault, "") << input.filename();
    }
}

} // namespace
