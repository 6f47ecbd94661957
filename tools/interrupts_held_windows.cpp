#include "tools/interrupts_held.h"

// Windows has no signals to hold: Ctrl+C and the closing of the console reach a console control
// handler on a thread of their own, and what the held steps protect on POSIX (a temporary file
// noted for a handler that removes it) needs no handler there (tools/remove_on_interrupt.h).

namespace enamedb {

InterruptsHeld::InterruptsHeld() = default;

InterruptsHeld::~InterruptsHeld() = default;

} // namespace enamedb
