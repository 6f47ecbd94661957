#pragma once

// The names of the cases of a value-parameterised suite, made from the text that says what each
// case is, so that test names, `ctest -R` patterns and failure messages read as the cases do
// rather than as indices or bytes.

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace ename::test {

// A name GoogleTest accepts (ASCII letters, digits and underscores) for the text: its letters
// and digits as they are, each character beyond ASCII as U and its code point in hexadecimal, and
// every run of anything else as one underscore between them; "empty" for a text with none of
// these. Two texts that differ only in their punctuation give one name, which GoogleTest refuses
// when the suite is made.
std::string caseName(std::string_view text);

// The name generator for a suite whose cases say what they are in a member `what`.
struct CaseNamedByWhat {
    template <class Case> std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return caseName(info.param.what);
    }
};

} // namespace ename::test
