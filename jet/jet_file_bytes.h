#pragma once

// The bytes of a whole file in memory, owned. The memory is not zeroed first: it is about to be
// filled from the file, and zeroing a file's size of memory costs as much as a good part of
// reading it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace jet {

class FileBytes {
public:
    FileBytes() = default;
    // size bytes of unset memory, for the caller to fill. Throws std::bad_alloc.
    explicit FileBytes(std::size_t size)
        : data_(size == 0 ? nullptr : new std::uint8_t[size]), size_(size) {}

    std::size_t size() const { return size_; }
    std::span<std::uint8_t> bytes() { return {data_.get(), size_}; }
    std::span<const std::uint8_t> bytes() const { return {data_.get(), size_}; }

private:
    std::unique_ptr<std::uint8_t[]> data_;
    std::size_t size_ = 0;
};

} // namespace jet
