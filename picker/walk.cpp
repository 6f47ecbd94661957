#include "picker/walk.h"

#include <algorithm>

namespace ename::picker {

std::vector<std::size_t> ShownRows::nextSubmit() {
    std::vector<std::size_t> rows;
    if (rowCount_ == 0)
        return rows;
    rows.reserve(kPicksPerSubmit);
    std::size_t row = 0;
    for (int pick = 0; pick < kPicksPerSubmit; ++pick) {
        row = std::min<std::size_t>(row + drawMove(random_), rowCount_ - 1);
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::size_t> rowsInOrderOfFirstShow(std::size_t rowCount, int submits) {
    std::vector<std::size_t> order;
    order.reserve(rowCount);
    std::vector<bool> shown(rowCount, false);
    ShownRows walk(rowCount);
    for (int s = 0; s < submits && order.size() < rowCount; ++s) {
        for (const std::size_t row : walk.nextSubmit()) {
            if (!shown[row]) {
                shown[row] = true;
                order.push_back(row);
            }
        }
    }
    for (std::size_t row = 0; row < rowCount; ++row) {
        if (!shown[row])
            order.push_back(row);
    }
    return order;
}

} // namespace ename::picker
