#pragma once

// A time limit for work that libmdb does in steps (reading a catalog, fetching rows): checked
// between the steps, so it bounds the whole, though not a single step.

#include <chrono>

namespace namedb {

class Deadline {
public:
    explicit Deadline(std::chrono::steady_clock::duration limit)
        : end_(std::chrono::steady_clock::now() + limit) {}
    bool passed() const { return std::chrono::steady_clock::now() >= end_; }

private:
    std::chrono::steady_clock::time_point end_;
};

} // namespace namedb
