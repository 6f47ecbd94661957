// What ends enamedb while it writes an output file: each signal whose default action ends a
// process, and a write past the file-size limit. None may leave a temporary file behind, and
// where the process can still speak it says that writing failed.

#include "base/file_descriptor.h"
#include "tests/support/database_fixture.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_files.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ename::test {
namespace {

namespace fs = std::filesystem;

// enamedb started as a user's shell starts it: every signal at its default action and none
// blocked, whatever the test runs with; no core file; standard input from /dev/null, standard
// output to a file (or /dev/null), standard error read here; and a file-size limit, when given,
// set in the child alone.
class Child {
public:
    explicit Child(const std::vector<std::string>& argv, const fs::path& output = "/dev/null",
                   rlim_t fileSizeLimit = RLIM_INFINITY) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        errRead_ = base::FileDescriptor(fds[0]);
        const base::FileDescriptor errWrite(fds[1]);
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        const std::string out = output.string();
        pid_ = ::fork();
        if (pid_ < 0)
            throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            // Only what is safe between fork and exec.
            const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            const int to = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (in < 0 || to < 0 || ::dup2(in, 0) < 0 || ::dup2(to, 1) < 0 ||
                ::dup2(errWrite.get(), 2) < 0)
                ::_exit(126);
            struct sigaction byDefault = {};
            byDefault.sa_handler = SIG_DFL;
            for (int number = 1; number < NSIG; ++number)
                ::sigaction(number, &byDefault, nullptr);
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            const rlimit noCore = {0, 0};
            const rlimit fileSize = {fileSizeLimit, fileSizeLimit};
            if (::setrlimit(RLIMIT_CORE, &noCore) != 0 || ::setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
                ::_exit(126);
            ::execve(args[0], args.data(), environ);
            ::_exit(127);
        }
    }
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }

    // Blocks until the child holds a file of folder open, and returns true; false when it ends
    // (or writes an error) first. A file made unnamed shows in /proc as "FOLDER/#INODE (deleted)".
    bool waitForOpenFileIn(const fs::path& folder) {
        const std::string prefix = folder.string() + "/";
        const fs::path descriptors = "/proc/" + std::to_string(pid_) + "/fd";
        while (true) {
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(descriptors, error)) {
                std::error_code unreadable;
                if (fs::read_symlink(entry.path(), unreadable).string().starts_with(prefix))
                    return true;
            }
            pollfd ended = {errRead_.get(), POLLIN, 0};
            if (::poll(&ended, 1, 1) > 0)
                return false;
        }
    }

    struct Ended {
        int status = 0;
        std::string err;
    };
    Ended wait() {
        Ended ended;
        ended.err = readToEnd(errRead_.get());
        ended.status = waitForStatus(pid_);
        pid_ = -1;
        return ended;
    }

private:
    pid_t pid_ = -1;
    base::FileDescriptor errRead_;
};

std::string describe(int status) {
    if (WIFEXITED(status))
        return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

// --- signals -------------------------------------------------------------------------------

enum class Outcome {
    Told,      // ends by the signal, having said that writing failed
    Silent,    // ends by the signal with no word: nothing can catch it
    CarriesOn, // ignored: the build goes on and writes its output
};

struct SignalCase {
    const char* name; // also the one the message gives
    int number;
    Outcome outcome;
};
void PrintTo(const SignalCase& c, std::ostream* out) {
    *out << c.name;
}

class EnamedbBuildSignalled : public ::testing::TestWithParam<SignalCase> {
protected:
    TempDir dir; // holds the output and nothing else
    TempDir inputs;
};

TEST_P(EnamedbBuildSignalled, LeavesNoTemporaryFileAndTheOldOutputAsItWas) {
    const auto& c = GetParam();
#if defined(__SANITIZE_ADDRESS__)
    if (c.number == SIGSEGV || c.number == SIGBUS || c.number == SIGFPE || c.number == SIGILL)
        GTEST_SKIP() << "AddressSanitizer keeps these signals for its own reports";
#endif
    // Enough rows that the build works a good while with its output open.
    const auto tsv = inputs / "big.tsv";
    {
        std::ofstream big(tsv, std::ios::binary);
        big << "name\tlanguage\tmean:memo\n";
        for (int i = 0; i < 200000; ++i)
            big << "Name" << i << "\tLanguage " << i << "\tThe meaning of name number " << i
                << "\n";
    }
    writeText(inputs / "pw", "pw1\n");
    const auto out = dir / "out.dat";
    writeText(out, "the previous database");

    Child build({enamedbPath(), "build", "--password-file", (inputs / "pw").string(), out.string(),
                 "t=" + tsv.string()});
    ASSERT_TRUE(build.waitForOpenFileIn(dir.path()))
        << "the build ended first: " << build.wait().err;
    ASSERT_EQ(::kill(build.pid(), c.number), 0);
    const auto ended = build.wait();

    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"out.dat"});
    if (c.outcome == Outcome::CarriesOn) {
        EXPECT_EQ(describe(ended.status), "exit 0") << ended.err;
        EXPECT_NE(readText(out), "the previous database");
        return;
    }
    EXPECT_EQ(describe(ended.status), describe(c.number))
        << "the build must end by the signal, as it would without a handler";
    EXPECT_EQ(readText(out), "the previous database");
    const std::string told = "enamedb: writing failed: " + out.string() + ": ended by " + c.name +
                             "; it was left as it was\n";
    EXPECT_EQ(ended.err, c.outcome == Outcome::Told ? told : "");
}

// The signals a terminal, a shell, another program, a timer or a resource limit sends, and
// those of the program's own faults, as kill sends them; SIGKILL, which nothing can catch; and
// SIGXFSZ, which is ignored so that a write past the limit fails as a write (below).
INSTANTIATE_TEST_SUITE_P(Signals, EnamedbBuildSignalled,
                         ::testing::Values(SignalCase{"SIGHUP", SIGHUP, Outcome::Told},
                                           SignalCase{"SIGINT", SIGINT, Outcome::Told},
                                           SignalCase{"SIGQUIT", SIGQUIT, Outcome::Told},
                                           SignalCase{"SIGILL", SIGILL, Outcome::Told},
                                           SignalCase{"SIGTRAP", SIGTRAP, Outcome::Told},
                                           SignalCase{"SIGABRT", SIGABRT, Outcome::Told},
                                           SignalCase{"SIGBUS", SIGBUS, Outcome::Told},
                                           SignalCase{"SIGFPE", SIGFPE, Outcome::Told},
                                           SignalCase{"SIGUSR1", SIGUSR1, Outcome::Told},
                                           SignalCase{"SIGSEGV", SIGSEGV, Outcome::Told},
                                           SignalCase{"SIGUSR2", SIGUSR2, Outcome::Told},
                                           SignalCase{"SIGPIPE", SIGPIPE, Outcome::Told},
                                           SignalCase{"SIGALRM", SIGALRM, Outcome::Told},
                                           SignalCase{"SIGTERM", SIGTERM, Outcome::Told},
                                           SignalCase{"SIGSTKFLT", SIGSTKFLT, Outcome::Told},
                                           SignalCase{"SIGXCPU", SIGXCPU, Outcome::Told},
                                           SignalCase{"SIGVTALRM", SIGVTALRM, Outcome::Told},
                                           SignalCase{"SIGPROF", SIGPROF, Outcome::Told},
                                           SignalCase{"SIGPOLL", SIGPOLL, Outcome::Told},
                                           SignalCase{"SIGPWR", SIGPWR, Outcome::Told},
                                           SignalCase{"SIGSYS", SIGSYS, Outcome::Told},
                                           SignalCase{"SIGRTMIN", SIGRTMIN, Outcome::Told},
                                           SignalCase{"SIGRTMIN+5", SIGRTMIN + 5, Outcome::Told},
                                           SignalCase{"SIGKILL", SIGKILL, Outcome::Silent},
                                           SignalCase{"SIGXFSZ", SIGXFSZ, Outcome::CarriesOn}),
                         [](const auto& testParam) {
                             std::string name = testParam.param.name;
                             std::replace(name.begin(), name.end(), '+', '_');
                             return name;
                         });

// --- the file-size limit -------------------------------------------------------------------

struct LimitCase {
    const char* what;
    // The arguments after enamedb; IN, COUNTS, PW and DB stand for the inputs, OUT for the output.
    std::vector<std::string> arguments;
    bool toStandardOutput; // the output is standard output, redirected to OUT
    std::string said;      // after "enamedb: writing failed: "; OUT for the output's path
};
void PrintTo(const LimitCase& c, std::ostream* out) {
    *out << c.what;
}

class EnamedbFileSizeLimit : public ::testing::TestWithParam<LimitCase> {
protected:
    TempDir dir; // holds the output and nothing else
    TempDir inputs;
};

// Under `ulimit -f` the kernel ends a process that writes past the limit with SIGXFSZ, silently
// and before any temporary file is removed; enamedb tells it as a failed write instead.
TEST_P(EnamedbFileSizeLimit, AWritePastItIsToldAndLeavesNoTemporaryFile) {
    const auto& c = GetParam();
    constexpr rlim_t kLimit = 64 * 1024;
    {
        std::ofstream in(inputs / "in.tsv", std::ios::binary);
        in << "name\tlanguage\tmean\n";
        for (int i = 0; i < 20000; ++i)
            in << "Name" << i << "\tLanguage\tThe meaning of name number " << i << "\n";
    }
    writeText(inputs / "counts.tsv", "name\tsex\tbirths\nName1\tF\t9\n");
    writeText(inputs / "pw", "pw1\n");
    writeNameDatabase(inputs / "db.dat", {nameTable("enamem", 20000)}, "pw1");
    const auto out = dir / "out";
    if (!c.toStandardOutput)
        writeText(out, "the previous output");

    std::vector<std::string> args{enamedbPath()};
    for (std::string a : c.arguments) {
        for (const auto& [placeholder, path] :
             {std::pair<std::string, fs::path>{"IN", inputs / "in.tsv"},
              {"COUNTS", inputs / "counts.tsv"},
              {"PW", inputs / "pw"},
              {"DB", inputs / "db.dat"},
              {"OUT", out}}) {
            if (a == placeholder)
                a = path.string();
            else if (a.ends_with("=" + placeholder))
                a.replace(a.size() - placeholder.size(), placeholder.size(), path.string());
        }
        args.push_back(a);
    }
    Child run(args, c.toStandardOutput ? out : fs::path("/dev/null"), kLimit);
    const auto ended = run.wait();

    std::string said = c.said;
    if (const auto at = said.find("OUT"); at != std::string::npos)
        said.replace(at, 3, out.string());
    EXPECT_EQ(describe(ended.status), "exit 1");
    EXPECT_EQ(ended.err, "enamedb: writing failed: " + said + "\n");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"out"}) << "a file was left";
    if (!c.toStandardOutput) {
        EXPECT_EQ(readText(out), "the previous output");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, EnamedbFileSizeLimit,
    ::testing::Values(LimitCase{"build",
                                {"build", "--password-file", "PW", "OUT", "t=IN"},
                                false,
                                "cannot write OUT: File too large"},
                      LimitCase{"arrange",
                                {"arrange", "--popularity", "COUNTS", "--sex", "F", "IN", "OUT"},
                                false,
                                "cannot write OUT: File too large"},
                      LimitCase{"dump",
                                {"dump", "--password-file", "PW", "DB", "enamem"},
                                true,
                                "File too large"}),
    [](const auto& testParam) { return std::string(testParam.param.what); });

} // namespace
} // namespace ename::test
