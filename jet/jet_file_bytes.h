#pragma once

// The bytes of a whole file in memory, owned. The memory is not zeroed by us first: it is about
// to be filled from the file. It is taken afresh from the system (jet_file_memory.h), in large
// pages where the system grants them, since faulting in a large file's memory 4 KiB at a time costs
// more than reading it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace jet {

class FileBytes {
public:
    FileBytes() = default;
    // size bytes for the caller to fill. Throws std::bad_alloc.
    explicit FileBytes(std::size_t size);
    ~FileBytes();
    FileBytes(FileBytes&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    FileBytes& operator=(FileBytes&& other) noexcept;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    std::size_t size() const { return size_; }
    std::span<std::uint8_t> bytes() { return {data_, size_}; }
    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

private:
    void release();

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace jet
