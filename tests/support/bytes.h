#pragma once

// The bytes of a file or of a part of one, as the tests build, damage and compare them.

#include <cstdint>
#include <vector>

namespace ename::test {

using Bytes = std::vector<std::uint8_t>;

} // namespace ename::test
