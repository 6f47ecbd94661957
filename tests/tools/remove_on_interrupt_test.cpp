// The signal handler that removes an output's temporary file, in a process of its own: with a
// temporary file that has its name from the start, as on a file system without unnamed files,
// where the handler is all that removes it.

#include "base/file_descriptor.h"
#include "base/replacing_file.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_files.h"
#include "tools/ending_signals.h"
#include "tools/interrupts_held.h"
#include "tools/remove_on_interrupt.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ename::test {
namespace {

namespace fs = std::filesystem;

struct Ended {
    int status = 0;
    std::string err;
};

// Runs body in a child process, every signal at its default action, and collects its standard
// error and how it ended (an exit of 0 when body returns).
Ended inChild(const std::function<void()>& body) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    base::FileDescriptor errRead(fds[0]), errWrite(fds[1]);
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::dup2(errWrite.get(), STDERR_FILENO);
        struct sigaction byDefault = {};
        byDefault.sa_handler = SIG_DFL;
        for (int number = 1; number < NSIG; ++number)
            ::sigaction(number, &byDefault, nullptr);
        try {
            body();
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    errWrite = base::FileDescriptor();
    Ended ended;
    ended.err = readToEnd(errRead.get());
    ended.status = waitForStatus(pid);
    return ended;
}

bool endedBy(const Ended& ended, int signalNumber) {
    return WIFSIGNALED(ended.status) && WTERMSIG(ended.status) == signalNumber;
}

class RemoveOnInterruptSignalled : public ::testing::TestWithParam<int> {
protected:
    TempDir dir;
    fs::path out() const { return dir / "out.dat"; }
    void SetUp() override { writeText(out(), "the old file"); }
};

TEST_P(RemoveOnInterruptSignalled, RemovesANamedTemporaryFileTellsAndEndsByTheSignal) {
    const int signalNumber = GetParam();
    const auto ended = inChild([&] {
        enamedb::RemoveOnInterrupt remove;
        std::optional<base::ReplacingFile> file;
        {
            const enamedb::InterruptsHeld held;
            file.emplace(out(), base::ReplacingFile::Temporary::Named);
            remove.watch(file->entry(), "OUT");
        }
        file->write(std::vector<std::uint8_t>(10000, 7));
        if (namesIn(dir.path()).size() != 2)
            throw std::runtime_error("no temporary file beside the old one");
        ::raise(signalNumber);
    });
    EXPECT_TRUE(endedBy(ended, signalNumber)) << ended.status << ": " << ended.err;
    char name[enamedb::kSignalNameSize];
    enamedb::signalName(signalNumber, name);
    EXPECT_EQ(ended.err, "enamedb: writing failed: OUT: ended by " + std::string(name) +
                             "; it was left as it was\n");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"out.dat"});
    EXPECT_EQ(readText(out()), "the old file");
}

// SIGXFSZ too: main ignores it (tools/file_size_limit.h), but where nothing has, it is one more
// signal that ends the process.
INSTANTIATE_TEST_SUITE_P(Signals, RemoveOnInterruptSignalled,
                         ::testing::Values(SIGTERM, SIGHUP, SIGUSR2, SIGALRM, SIGXFSZ, SIGRTMAX),
                         [](const auto& testParam) {
                             char name[enamedb::kSignalNameSize];
                             enamedb::signalName(testParam.param, name);
                             return std::string(name + 3);
                         });

TEST(RemoveOnInterrupt, ASignalAfterTheRenameLeavesTheNewFileAndSaysNothing) {
    TempDir dir;
    const auto out = dir / "out.dat";
    writeText(out, "the old file");
    const auto ended = inChild([&] {
        enamedb::RemoveOnInterrupt remove;
        std::optional<base::ReplacingFile> file;
        {
            const enamedb::InterruptsHeld held;
            file.emplace(out, base::ReplacingFile::Temporary::Named);
            remove.watch(file->entry(), "OUT");
        }
        file->write(std::vector<std::uint8_t>{'n', 'e', 'w'});
        file->commit();
        // Still watched: the handler must see that the file it watches is the output now.
        ::raise(SIGTERM);
    });
    EXPECT_TRUE(endedBy(ended, SIGTERM)) << ended.status;
    EXPECT_EQ(ended.err, "");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"out.dat"});
    EXPECT_EQ(readText(out), "new");
}

TEST(RemoveOnInterrupt, LeavesAloneASignalTheProcessIgnoresAndPutsBackTheActions) {
    const auto ended = inChild([] {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGUSR1, &ignore, nullptr);
        {
            const enamedb::RemoveOnInterrupt remove;
            ::raise(SIGUSR1); // as under nohup: nothing happens
            struct sigaction during = {};
            ::sigaction(SIGTERM, nullptr, &during);
            if (during.sa_handler == SIG_DFL)
                ::_exit(4);
        }
        struct sigaction after = {};
        ::sigaction(SIGUSR1, nullptr, &after);
        if (after.sa_handler != SIG_IGN)
            ::_exit(5);
        ::sigaction(SIGTERM, nullptr, &after);
        if (after.sa_handler != SIG_DFL)
            ::_exit(6);
    });
    EXPECT_TRUE(WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 0) << ended.status;
    EXPECT_EQ(ended.err, "");
}

} // namespace
} // namespace ename::test
