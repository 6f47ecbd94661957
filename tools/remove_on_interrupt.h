#pragma once

// While it lives, SIGINT, SIGTERM and SIGHUP first remove the one file it watches, then end the
// process as they would have without it (so that a shell sees a death by that signal). A signal
// the process was started ignoring, as under nohup, stays ignored.
//
// Why a handler rather than an unnamed O_TMPFILE file linked in at the end: the atomic replace
// needs a name to rename from all the same, O_TMPFILE is missing on some file systems, and a
// handler covers both with one path through the code.

#include <signal.h>
#include <string>

namespace enamedb {

class RemoveOnInterrupt {
public:
    RemoveOnInterrupt();
    // Forgets the file and puts back the actions found at construction.
    ~RemoveOnInterrupt();
    RemoveOnInterrupt(const RemoveOnInterrupt&) = delete;
    RemoveOnInterrupt& operator=(const RemoveOnInterrupt&) = delete;

    // Throws std::length_error for a path longer than the handler's buffer. Create the file and
    // watch it under InterruptsHeld, so that no signal falls between the two.
    void watch(const std::string& path);
    void forget();

private:
    struct sigaction previousInterrupt_ = {};
    struct sigaction previousTerminate_ = {};
    struct sigaction previousHangUp_ = {};
};

} // namespace enamedb
