#include "tools/interrupts_held.h"

#include "tools/ending_signals.h"

#include <new>

namespace enamedb {

InterruptsHeld::InterruptsHeld() {
    static_assert(sizeof(sigset_t) <= sizeof previous_ &&
                  alignof(sigset_t) <= alignof(std::max_align_t));
    const sigset_t held = endingSignals();
    sigprocmask(SIG_BLOCK, &held, new (previous_) sigset_t{});
}

InterruptsHeld::~InterruptsHeld() {
    sigprocmask(SIG_SETMASK, std::launder(reinterpret_cast<const sigset_t*>(previous_)), nullptr);
}

} // namespace enamedb
