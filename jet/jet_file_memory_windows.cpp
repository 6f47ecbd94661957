#include "jet/jet_file_memory.h"

// On Windows: committed afresh from the system, which gives it a page at a time as it is first
// touched. Large pages need a privilege an ordinary user lacks (SeLockMemoryPrivilege), so none
// are asked for.

#include <new>
#include <windows.h>

namespace jet {

std::uint8_t* takeFileMemory(std::size_t size) {
    void* memory = ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (memory == nullptr)
        throw std::bad_alloc();
    return static_cast<std::uint8_t*>(memory);
}

void giveBackFileMemory(std::uint8_t* memory, std::size_t) noexcept {
    ::VirtualFree(memory, 0, MEM_RELEASE);
}

} // namespace jet
