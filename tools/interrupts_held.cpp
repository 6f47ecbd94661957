#include "tools/interrupts_held.h"

namespace enamedb {

sigset_t InterruptsHeld::signals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

InterruptsHeld::InterruptsHeld() {
    const sigset_t held = signals();
    sigprocmask(SIG_BLOCK, &held, &previous_);
}

InterruptsHeld::~InterruptsHeld() {
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

} // namespace enamedb
