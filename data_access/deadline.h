#pragma once

// A time limit for work that libmdb does in steps (reading a catalog, fetching rows): checked
// between the steps, so it bounds the whole, though not a single step. A limit of 0 means no
// limit, as for the components' time-outs.

#include <chrono>

namespace ename::data_access {

class Deadline {
public:
    explicit Deadline(std::chrono::steady_clock::duration limit)
        : unlimited_(limit <= std::chrono::steady_clock::duration::zero()),
          end_(std::chrono::steady_clock::now() + limit) {}
    bool passed() const { return !unlimited_ && std::chrono::steady_clock::now() >= end_; }

private:
    bool unlimited_;
    std::chrono::steady_clock::time_point end_;
};

} // namespace ename::data_access
