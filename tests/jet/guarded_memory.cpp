#include "tests/jet/guarded_memory.h"

#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>

namespace ename::test {

GuardedMemory::GuardedMemory(std::size_t size) {
    const auto pageSize = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t usable = (size + pageSize - 1) / pageSize * pageSize;
    mappingSize_ = usable + pageSize;
    mapping_ = mmap(nullptr, mappingSize_, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapping_ == MAP_FAILED)
        throw std::runtime_error("cannot map guarded memory");
    auto* const start = static_cast<std::uint8_t*>(mapping_);
    if (mprotect(start + usable, pageSize, PROT_NONE) != 0) {
        munmap(mapping_, mappingSize_);
        throw std::runtime_error("cannot guard memory");
    }
    bytes_ = {start + usable - size, size};
}

GuardedMemory::~GuardedMemory() {
    munmap(mapping_, mappingSize_);
}

} // namespace ename::test
