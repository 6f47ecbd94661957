#pragma once

// What the walk makes of a table of a given length, followed over many submits from a start:
// the rows it never reaches, and how often a submit runs into the last row and shows it again
// and again. Whoever deploys a name list of their own learns from it which rows are wasted.

#include <cstddef>
#include <optional>

namespace ename::picker {

// How far the reach is followed: more submits than anyone makes in a session.
inline constexpr int kReachSubmits = 100000;

struct WalkReach {
    std::size_t rowCount = 0;
    int submits = 0;
    // Rows that none of the submits shows, and the first of them (from 0).
    std::size_t neverShown = 0;
    std::optional<std::size_t> firstNeverShown;
    // Submits whose walk ended on the last row.
    int submitsEndingOnLastRow = 0;

    double lastRowShare() const {
        return submits == 0 ? 0.0 : double(submitsEndingOnLastRow) / submits;
    }
};

WalkReach walkReach(std::size_t rowCount, int submits = kReachSubmits);

} // namespace ename::picker
