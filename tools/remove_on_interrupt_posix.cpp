#include "tools/remove_on_interrupt.h"

#include "tools/ending_signals.h"
#include "tools/interrupts_held.h"
#include "tools/write_failure.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace enamedb {

namespace {

// The handler may only touch what needs no allocation: fixed buffers, filled while the signals
// are held and before the state says a file is watched. Another thread's handler may run at the
// same time; the state lets one of them remove and tell, and the other wait for it.
enum State : int { kIdle, kWatching, kHandling, kHandled };
std::atomic<int> state{kIdle};
static_assert(std::atomic<int>::is_always_lock_free, "used from a signal handler");

struct Watched {
    int folder = -1;
    char temporaryName[PATH_MAX];
    char replacedName[PATH_MAX];
    dev_t device = 0;
    ino_t inode = 0;
    // The message, before and after the signal's name.
    char before[PATH_MAX];
    char after[64];
    char message[2 * PATH_MAX];
} watched;

void copyName(char (&to)[PATH_MAX], const char* name) {
    const std::size_t length = std::strlen(name);
    if (length >= sizeof to)
        throw std::length_error("the output's name is too long");
    std::memcpy(to, name, length + 1);
}

// Cut where it does not fit: a message is no name to be exact about.
template <std::size_t N> void copyText(char (&to)[N], const std::string& text) {
    const std::size_t length = std::min(text.size(), N - 1);
    std::memcpy(to, text.data(), length);
    to[length] = '\0';
}

bool isWatchedFile(const char* name) {
    struct stat status = {};
    return ::fstatat(watched.folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           status.st_dev == watched.device && status.st_ino == watched.inode;
}

void append(std::size_t& at, const char* text) {
    while (*text && at + 1 < sizeof watched.message)
        watched.message[at++] = *text++;
}

void removeAndTell(int signalNumber) {
    // Renamed over its destination already: the output is whole, and nothing is left to remove.
    if (isWatchedFile(watched.replacedName))
        return;
    if (isWatchedFile(watched.temporaryName))
        ::unlinkat(watched.folder, watched.temporaryName, 0);
    char name[kSignalNameSize];
    signalName(signalNumber, name);
    std::size_t length = 0;
    append(length, watched.before);
    append(length, name);
    append(length, watched.after);
    // Where standard error takes nothing (a reader gone), there is no one to tell.
    for (std::size_t written = 0; written < length;) {
        const auto n = ::write(STDERR_FILENO, watched.message + written, length - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
}

extern "C" void removeAndEnd(int signalNumber) {
    const int savedErrno = errno;
    int expected = kWatching;
    if (state.compare_exchange_strong(expected, kHandling)) {
        removeAndTell(signalNumber);
        state.store(kHandled);
    } else {
        // Another thread's handler is removing the file: the process must not end before it has.
        while (state.load() == kHandling) {
        }
    }
    struct sigaction original = {};
    original.sa_handler = SIG_DFL;
    sigemptyset(&original.sa_mask);
    ::sigaction(signalNumber, &original, nullptr);
    // Blocked while the handler runs, so it ends the process as soon as the handler returns.
    ::raise(signalNumber);
    errno = savedErrno;
}

bool isDefault(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_DFL;
}

} // namespace

struct RemoveOnInterrupt::Installed {
    std::vector<std::pair<int, struct sigaction>> previous;
};

RemoveOnInterrupt::RemoveOnInterrupt() : installed_(std::make_unique<Installed>()) {
    const sigset_t ending = endingSignals();
    for (int number = 1; number < NSIG; ++number) {
        struct sigaction previous = {};
        if (sigismember(&ending, number) != 1 || ::sigaction(number, nullptr, &previous) != 0 ||
            !isDefault(previous))
            continue;
        struct sigaction action = {};
        action.sa_handler = removeAndEnd;
        action.sa_mask = ending; // one handler at a time in a thread
        if (::sigaction(number, &action, nullptr) == 0)
            installed_->previous.emplace_back(number, previous);
    }
}

RemoveOnInterrupt::~RemoveOnInterrupt() {
    forget();
    for (const auto& [number, previous] : installed_->previous)
        ::sigaction(number, &previous, nullptr);
}

void RemoveOnInterrupt::watch(const base::ReplacingFile::Entry& file, const std::string& output) {
    const InterruptsHeld held;
    forget();
    copyName(watched.temporaryName, file.temporaryName);
    copyName(watched.replacedName, file.replacedName);
    watched.folder = file.folder;
    watched.device = file.device;
    watched.inode = file.inode;
    // As main tells a WriteFailure.
    copyText(watched.before,
             "enamedb: " + std::string(WriteFailure(output + ": ended by ").what()));
    copyText(watched.after, "; it was left as it was\n");
    state.store(kWatching);
}

void RemoveOnInterrupt::forget() {
    const InterruptsHeld held;
    int expected = kWatching;
    state.compare_exchange_strong(expected, kIdle);
}

} // namespace enamedb
