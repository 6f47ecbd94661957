// A library loaded at run time: its functions found by name and callable, and a library or a
// function that is not there told as such rather than failing later.

#include "base/loaded_library.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(LoadedLibrary, GivesTheFunctionsItHasAndNothingForOthers) {
    const auto library = base::LoadedLibrary::load("libc.so.6");
    ASSERT_TRUE(library);
    const auto getProcessId = reinterpret_cast<decltype(&::getpid)>(library->function("getpid"));
    ASSERT_NE(getProcessId, nullptr);
    EXPECT_EQ(getProcessId(), ::getpid());
    EXPECT_EQ(library->function("ename_no_such_function"), nullptr);
}

TEST(LoadedLibrary, IsNothingWhereTheLibraryIsMissing) {
    EXPECT_FALSE(base::LoadedLibrary::load("libename-no-such-library.so.9"));
    EXPECT_FALSE(base::LoadedLibrary::load(""));
}

} // namespace
