#include "tools/walk_arrangement.h"

#include "picker/walk.h"

#include <algorithm>
#include <numeric>

namespace enamedb {

std::vector<std::size_t> arrangeForWalk(const std::vector<std::uint64_t>& births) {
    std::vector<std::size_t> byPopularity(births.size());
    std::iota(byPopularity.begin(), byPopularity.end(), std::size_t{0});
    std::stable_sort(byPopularity.begin(), byPopularity.end(),
                     [&](std::size_t a, std::size_t b) { return births[a] > births[b]; });

    const auto rowsByFirstShow =
        ename::picker::rowsInOrderOfFirstShow(births.size(), kArrangementSubmits);
    std::vector<std::size_t> stored(births.size());
    for (std::size_t rank = 0; rank < byPopularity.size(); ++rank)
        stored[rowsByFirstShow[rank]] = byPopularity[rank];
    return stored;
}

} // namespace enamedb
