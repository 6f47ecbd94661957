#pragma once

// Zeroed memory that ends where an inaccessible page begins, so that a test's reading or writing
// past its end crashes the test in every build, not only in the sanitizer builds. It is mapped
// rather than allocated: a large stretch costs only the pages written.

#include <cstddef>
#include <cstdint>
#include <span>

namespace ename::test {

class GuardedMemory {
public:
    explicit GuardedMemory(std::size_t size);
    ~GuardedMemory();
    GuardedMemory(const GuardedMemory&) = delete;
    GuardedMemory& operator=(const GuardedMemory&) = delete;

    std::span<std::uint8_t> bytes() const { return bytes_; }

private:
    void* mapping_ = nullptr;
    std::size_t mappingSize_ = 0;
    std::span<std::uint8_t> bytes_;
};

} // namespace ename::test
