#pragma once

// While it lives, every signal that would end the process (tools/ending_signals.h) first removes
// the temporary file it watches and says that writing failed, then ends the process as it would
// have without it (so that a shell sees a death by that signal). It catches only the signals
// whose action is the default one when it begins: one the process was started ignoring, as
// under nohup, stays ignored; SIGXFSZ, which main ignores so that a write past the file-size
// limit fails and is told as any other (tools/file_size_limit.h), stays ignored; a sanitizer's
// handler stays in place.
//
// SIGKILL cannot be caught. Against it, and against a crash of the machine, the temporary file
// is made unnamed where the file system allows (base/temporary_file.h), so that it ends with the
// process; the handler covers the file systems that do not, and the moment in which the whole
// file has its temporary name before it is renamed.
//
// On Windows (remove_on_interrupt_windows.cpp) the temporary file is pending deletion until it is
// renamed (base/replacing_file_windows.cpp), so the system removes it whatever ends the process:
// there is nothing for a handler to remove there.

#include "base/replacing_file.h"

#include <memory>
#include <string>

namespace enamedb {

class RemoveOnInterrupt {
public:
    RemoveOnInterrupt();
    // Forgets the file and puts back the actions found at construction.
    ~RemoveOnInterrupt();
    RemoveOnInterrupt(const RemoveOnInterrupt&) = delete;
    RemoveOnInterrupt& operator=(const RemoveOnInterrupt&) = delete;

    // Watches the file that output (as a message shows it) is written to. A file renamed over
    // its destination is whole: the handler then neither removes it nor says anything. Create
    // the file and watch it under InterruptsHeld, so that no signal falls between the two.
    // Throws std::length_error for a name longer than the handler's buffers.
    void watch(const base::ReplacingFile::Entry& file, const std::string& output);
    void forget();

private:
    // The platform's: what it put in place, and what it found there before.
    struct Installed;
    std::unique_ptr<Installed> installed_;
};

} // namespace enamedb
