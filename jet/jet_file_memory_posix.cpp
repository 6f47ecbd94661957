#include "jet/jet_file_memory.h"

// On POSIX: mapped anonymously, populated at once when small, in large pages where the kernel
// grants them.

#include <new>
#include <sys/mman.h>

namespace jet {

std::uint8_t* takeFileMemory(std::size_t size) {
    // A small file's memory is faulted in at once, which costs less than a fault a page; a large
    // file's is left to fault in where it is filled, by each core for its own part.
    constexpr std::size_t kMaxPopulated = std::size_t{1} << 20;
    const int populate = size <= kMaxPopulated ? MAP_POPULATE : 0;
    void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | populate, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    // Only advice: without large pages the memory is the same, only slower to fault in.
    (void)::madvise(memory, size, MADV_HUGEPAGE);
    return static_cast<std::uint8_t*>(memory);
}

void giveBackFileMemory(std::uint8_t* memory, std::size_t size) noexcept {
    ::munmap(memory, size);
}

} // namespace jet
