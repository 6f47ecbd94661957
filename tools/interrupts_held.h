#pragma once

// Holds back every signal that would end the process (tools/ending_signals.h) while it lives;
// one that arrives meanwhile is delivered when it goes. For steps that a signal must not split,
// such as creating a file and noting its name for the signal handler that removes it. On Windows
// there are no signals to hold (interrupts_held_windows.cpp).

#include <cstddef>

namespace enamedb {

class InterruptsHeld {
public:
    InterruptsHeld();
    ~InterruptsHeld();
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

private:
    // The mask found at construction (a sigset_t on POSIX), kept without an allocation, since
    // one is made and ended in destructors; the platform's file checks that it fits.
    alignas(std::max_align_t) unsigned char previous_[256] = {};
};

} // namespace enamedb
