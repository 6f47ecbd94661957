#pragma once

// Long inputs for tests: a piece of text over and over. Header-only, so that the sample
// databases, which the fuzz build uses without the test library, can use it too.

#include <cstddef>
#include <string>
#include <string_view>

namespace ename::test {

inline std::string repeat(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

} // namespace ename::test
