#include "picker/walk_reach.h"

#include "picker/walk.h"

#include <algorithm>
#include <vector>

namespace ename::picker {

WalkReach walkReach(std::size_t rowCount, int submits) {
    WalkReach reach;
    reach.rowCount = rowCount;
    reach.submits = submits;
    std::vector<bool> shown(rowCount, false);
    ShownRows walk(rowCount);
    for (int s = 0; s < submits; ++s) {
        const auto rows = walk.nextSubmit();
        for (const std::size_t row : rows)
            shown[row] = true;
        if (!rows.empty() && rows.back() == rowCount - 1)
            ++reach.submitsEndingOnLastRow;
    }
    reach.neverShown = static_cast<std::size_t>(std::count(shown.begin(), shown.end(), false));
    if (const auto first = std::find(shown.begin(), shown.end(), false); first != shown.end())
        reach.firstNeverShown = static_cast<std::size_t>(first - shown.begin());
    return reach;
}

} // namespace ename::picker
