// Parts of a job run side by side: each part runs once whatever threads the system gives, and a
// part's failure reaches the caller once every thread has ended.

#include "base/side_by_side.h"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Case {
    const char* what;
    std::size_t parts;
    // Which parts' threads the system refuses to start.
    bool (*refused)(std::size_t index);
};
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

const Case kCases[] = {
    {"one_part", 1, [](std::size_t) { return false; }},
    {"every_thread_starts", 8, [](std::size_t) { return false; }},
    {"every_other_thread_refused", 8, [](std::size_t index) { return index % 2 == 0; }},
    {"no_thread_starts", 8, [](std::size_t) { return true; }},
};

// Starts a thread unless the case refuses it, as std::thread does when the system is short of
// threads.
auto starter(const Case& c) {
    return [&c](const auto& run, std::size_t index) {
        if (c.refused(index))
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::thread(run, index);
    };
}

class SideBySide : public ::testing::TestWithParam<Case> {};

TEST_P(SideBySide, RunsEveryPartOnceWhateverThreadsStart) {
    const Case& c = GetParam();
    std::vector<std::atomic<int>> runs(c.parts);
    const auto countRun = [&](std::size_t index) { ++runs[index]; };
    base::runSideBySide(c.parts, countRun, starter(c));
    for (std::size_t index = 0; index < c.parts; ++index)
        EXPECT_EQ(runs[index], 1) << "part " << index;
}

TEST_P(SideBySide, ThrowsTheFirstFailedPartsErrorAfterEveryPartHasRun) {
    const Case& c = GetParam();
    std::atomic<std::size_t> ended{0};
    try {
        base::runSideBySide(
            c.parts,
            [&](std::size_t index) {
                ++ended;
                if (index == c.parts - 1 || index == c.parts / 2)
                    throw std::runtime_error("part " + std::to_string(index));
            },
            starter(c));
        FAIL() << "no failure came through";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), "part " + std::to_string(c.parts / 2));
    }
    EXPECT_EQ(ended, c.parts);
}

INSTANTIATE_TEST_SUITE_P(Threads, SideBySide, ::testing::ValuesIn(kCases),
                         [](const auto& testParam) { return std::string(testParam.param.what); });

} // namespace
