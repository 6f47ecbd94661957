#pragma once

// The walk every submit makes: it starts again at a table's first row and moves forward ten
// times by a draw of 0 to 99 rows, stopping at the last row. What it shows therefore depends only
// on the number of rows and on how many submits came before since the program started.

#include "picker/random_source.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ename::picker {

inline constexpr int kPicksPerSubmit = 10;
inline constexpr std::uint32_t kMoveRange = 100;

// The forward move of one pick.
inline std::uint32_t drawMove(RandomSource& random) {
    return random.draw(kMoveRange);
}

// The rows that successive submits show on a table of rowCount rows, from a fresh start.
class ShownRows {
public:
    explicit ShownRows(std::size_t rowCount) : rowCount_(rowCount) {}

    // The kPicksPerSubmit rows of the next submit, in pick order; an empty table shows none.
    std::vector<std::size_t> nextSubmit();

private:
    RandomSource random_;
    std::size_t rowCount_;
};

// Every row of a table of rowCount rows, in the order in which the first `submits` submits
// after a start first show them; the rows they never show follow in table order.
std::vector<std::size_t> rowsInOrderOfFirstShow(std::size_t rowCount, int submits);

} // namespace ename::picker
