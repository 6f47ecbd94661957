#include "tools/remove_on_interrupt.h"

// The temporary file is pending deletion from its creation until its rename commits it
// (base/replacing_file_windows.cpp): Ctrl+C, a closed console or any other end of the process
// has the system remove it, so nothing is installed here and the default console handling, which
// ends the process, stays.

namespace enamedb {

struct RemoveOnInterrupt::Installed {};

RemoveOnInterrupt::RemoveOnInterrupt() = default;

RemoveOnInterrupt::~RemoveOnInterrupt() = default;

void RemoveOnInterrupt::watch(const base::ReplacingFile::Entry&, const std::string&) {}

void RemoveOnInterrupt::forget() {}

} // namespace enamedb
