#include "tools/remove_on_interrupt.h"

#include "tools/interrupts_held.h"

#include <cerrno>
#include <cstring>
#include <limits.h>
#include <stdexcept>
#include <unistd.h>

namespace enamedb {

namespace {

// The handler may only touch what needs no allocation: a fixed buffer, empty when nothing is
// watched, and written only while the signals are held.
char watchedPath[PATH_MAX];

extern "C" void removeAndEnd(int signalNumber) {
    const int savedErrno = errno;
    if (watchedPath[0] != '\0')
        ::unlink(watchedPath);
    struct sigaction original = {};
    original.sa_handler = SIG_DFL;
    sigemptyset(&original.sa_mask);
    ::sigaction(signalNumber, &original, nullptr);
    // Blocked while the handler runs, so it ends the process as soon as the handler returns.
    ::raise(signalNumber);
    errno = savedErrno;
}

void install(int signalNumber, struct sigaction& previous) {
    ::sigaction(signalNumber, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN)
        return;
    struct sigaction action = {};
    action.sa_handler = removeAndEnd;
    action.sa_mask = InterruptsHeld::signals(); // one handler at a time
    ::sigaction(signalNumber, &action, nullptr);
}

} // namespace

RemoveOnInterrupt::RemoveOnInterrupt() {
    install(SIGINT, previousInterrupt_);
    install(SIGTERM, previousTerminate_);
    install(SIGHUP, previousHangUp_);
}

RemoveOnInterrupt::~RemoveOnInterrupt() {
    forget();
    ::sigaction(SIGINT, &previousInterrupt_, nullptr);
    ::sigaction(SIGTERM, &previousTerminate_, nullptr);
    ::sigaction(SIGHUP, &previousHangUp_, nullptr);
}

void RemoveOnInterrupt::watch(const std::string& path) {
    if (path.size() >= sizeof watchedPath)
        throw std::length_error("the output path is too long");
    const InterruptsHeld held;
    std::memcpy(watchedPath, path.c_str(), path.size() + 1);
}

void RemoveOnInterrupt::forget() {
    const InterruptsHeld held;
    watchedPath[0] = '\0';
}

} // namespace enamedb
