#pragma once

// Holds back SIGINT, SIGTERM and SIGHUP while it lives; one that arrives meanwhile is delivered
// when it goes. For steps that a signal must not split, such as creating a file and noting its
// name for the signal handler that removes it.

#include <signal.h>

namespace enamedb {

class InterruptsHeld {
public:
    InterruptsHeld();
    ~InterruptsHeld();
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

    // The signals held, which are also those RemoveOnInterrupt handles.
    static sigset_t signals();

private:
    sigset_t previous_{};
};

} // namespace enamedb
