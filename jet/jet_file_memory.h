#pragma once

// The memory a whole file is read into, as each platform gives it (jet_file_memory_posix.cpp,
// jet_file_memory_windows.cpp): fresh from the system, not zeroed by us, for FileBytes to own.

#include <cstddef>
#include <cstdint>

namespace jet {

// size bytes, size > 0. Throws std::bad_alloc.
std::uint8_t* takeFileMemory(std::size_t size);
// What takeFileMemory gave, with its size.
void giveBackFileMemory(std::uint8_t* memory, std::size_t size) noexcept;

} // namespace jet
