// Where enamedb's output goes: a standard output that cannot take it (a full disk, a closed
// descriptor, a reader gone), and an output file that is not a file of ours to replace.

#include "base/file_descriptor.h"
#include "tests/support/database_fixture.h"
#include "tests/support/repeated_text.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_files.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// Two parameterised suites run the real enamedb program against outputs it cannot simply write to.
// The first spawns a command with an unusable descriptor 1, reads standard error to its end,
// collects the exit status and compares both exactly. The second runs build or arrange once to a
// free path for a reference, puts something else at the output path, records its state, runs again
// and compares what stands there afterwards. The spawned program in the first suite inherits this
// process's environment through environ.
extern char** environ;

namespace ename::test {
namespace {

namespace fs = std::filesystem;

// --- standard output -----------------------------------------------------------------------

std::string linkOf(const fs::path& link) {
    std::error_code error;
    const auto target = fs::read_symlink(link, error);
    return error ? std::string() : target.string();
}

// Descriptor 1 points at /dev/null once the tool has started, and what it writes reaches its
// standard output all the same, through a descriptor of its own: none that another library in the
// process could write to (libmdb prints to standard output when a file surprises it).
TEST(EnamedbStandardOutput, IsADescriptorOnlyTheToolKnows) {
    TempDir dir;
    writeNameDatabase(dir / "db.dat", {nameTable("enamem", 2)}, "pw1");
    int inPipe[2];
    int outPipe[2];
    ASSERT_EQ(::pipe2(inPipe, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(outPipe, O_CLOEXEC), 0);
    base::FileDescriptor inRead(inPipe[0]), inWrite(inPipe[1]);
    base::FileDescriptor outRead(outPipe[0]), outWrite(outPipe[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inRead.get(), 0);
    posix_spawn_file_actions_adddup2(&actions, outWrite.get(), 1);
    const std::string tool = enamedbPath();
    const std::string database = (dir / "db.dat").string();
    std::vector<char*> args{const_cast<char*>(tool.c_str()),
                            const_cast<char*>("dump"),
                            const_cast<char*>("--password-file=-"),
                            const_cast<char*>(database.c_str()),
                            const_cast<char*>("enamem"),
                            nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    inRead = base::FileDescriptor();
    const std::string pipe = linkOf("/proc/self/fd/" + std::to_string(outWrite.get()));
    outWrite = base::FileDescriptor();

    // The tool waits for its password on standard input, having taken its output already.
    const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
    std::string one;
    for (int tries = 0; tries < 500 && (one = linkOf(fds / "1")) != "/dev/null"; ++tries)
        ::usleep(10000);
    std::vector<int> ownOutput;
    for (const auto& entry : fs::directory_iterator(fds))
        if (linkOf(entry.path()) == pipe)
            ownOutput.push_back(std::stoi(entry.path().filename().string()));
    ASSERT_EQ(::write(inWrite.get(), "pw1\n", 4), 4);
    inWrite = base::FileDescriptor();
    const std::string out = readToEnd(outRead.get());
    const int status = waitForStatus(pid);
    EXPECT_EQ(one, "/dev/null");
    ASSERT_EQ(ownOutput.size(), 1u);
    EXPECT_GT(ownOutput.front(), 2);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(
        out,
        "name\tlanguage\tmean:memo\nName0000\tLang0000\tMean0000\nName0001\tLang0001\tMean0001\n");
}

enum class Stdout { Full, Closed, ReaderGone };

// The what text becomes part of a test name, so it may hold only letters, digits and underscores.
struct StdoutCase {
    const char* what;
    Stdout to;
    std::string reason; // strerror's text for the failed write
};
void PrintTo(const StdoutCase& c, std::ostream* out) {
    *out << c.what;
}

struct Finished {
    int exitCode = -1; // -1: ended by a signal
    std::string err;
};

// Runs argv with standard output as the case sets it up and SIGPIPE ignored, as a shell's
// `trap '' PIPE` leaves it, and collects standard error.
Finished runWithStdout(const std::vector<std::string>& argv, Stdout to) {
    int errPipe[2];
    int outPipe[2] = {-1, -1};
    if (::pipe2(errPipe, O_CLOEXEC) != 0 || ::pipe2(outPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    base::FileDescriptor errRead(errPipe[0]), errWrite(errPipe[1]);
    base::FileDescriptor outWrite(outPipe[1]);
    // The reader is gone before the program starts, so that its first write meets no reader
    // however soon it comes.
    ::close(outPipe[0]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    switch (to) {
    case Stdout::Full:
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
        break;
    case Stdout::Closed:
        posix_spawn_file_actions_addclose(&actions, 1);
        break;
    case Stdout::ReaderGone:
        posix_spawn_file_actions_adddup2(&actions, outWrite.get(), 1);
        break;
    }
    posix_spawn_file_actions_adddup2(&actions, errWrite.get(), 2);
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // An ignored signal stays ignored across exec.
    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    ::sigaction(SIGPIPE, &previous, nullptr);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + argv[0]);
    outWrite = base::FileDescriptor();
    errWrite = base::FileDescriptor();

    Finished result;
    result.err = readToEnd(errRead.get());
    const int status = waitForStatus(pid);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The command as text: a const char* would print as its address, in the case's name too.
class EnamedbStdout : public ::testing::TestWithParam<std::tuple<std::string, StdoutCase>> {
protected:
    TempDir dir;
    fs::path database() const { return dir / "db.dat"; }
    fs::path passwordFile() const { return dir / "pw"; }
    void SetUp() override {
        writeText(passwordFile(), "pw1\n");
        // Rows the walk never reaches, so that check would exit 3 had it nothing to write.
        writeNameDatabase(database(), {nameTable("enamem", 900), nameTable("enamef", 900)}, "pw1");
    }
    // dump is given a table name as well, and --help takes neither password nor database; the
    // other commands share one form.
    std::vector<std::string> commandLine(const std::string& command) const {
        const std::string password = "--password-file=" + passwordFile().string();
        if (command == "dump")
            return {enamedbPath(), "dump", password, database().string(), "enamem"};
        if (command == "--help")
            return {enamedbPath(), "--help"};
        return {enamedbPath(), command, password, database().string()};
    }
};

TEST_P(EnamedbStdout, AFailedWriteIsToldAndExitsWithOne) {
    const auto& [command, c] = GetParam();
    const auto r = runWithStdout(commandLine(command), c.to);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    // Equality rather than a search: standard error may hold this one line and nothing else.
    EXPECT_EQ(r.err, "enamedb: writing failed: " + c.reason + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnamedbStdout,
    ::testing::Combine(
        ::testing::Values(std::string("tables"), std::string("dump"), std::string("pick"),
                          std::string("check"), std::string("--help")),
        ::testing::Values(StdoutCase{"full_disk", Stdout::Full, "No space left on device"},
                          StdoutCase{"closed", Stdout::Closed, "Bad file descriptor"},
                          StdoutCase{"reader_gone", Stdout::ReaderGone, "Broken pipe"})),
    [](const auto& testParam) {
        std::string command = std::get<0>(testParam.param);
        if (command == "--help")
            command = "help";
        return command + "_" + std::get<1>(testParam.param).what;
    });

// --- output files --------------------------------------------------------------------------

// What stands at the output path before the command runs.
enum class Existing { CharacterDevice, Fifo, Socket, Folder, Link, LinkChain, DanglingLink };

struct OutputCase {
    const char* what;
    Existing existing;
    // Refused: the words that name what is there; empty when the command writes through.
    std::string refusal;
};
void PrintTo(const OutputCase& c, std::ostream* out) {
    *out << c.what;
}

// The arguments come from a function because each test needs them twice, for the reference path
// and then for the path under test.
struct Command {
    const char* name;
    // The arguments with OUT standing for the output path.
    std::vector<std::string> (*arguments)(const fs::path& dir, const std::string& out);
};
void PrintTo(const Command& c, std::ostream* out) {
    *out << c.name;
}

// dir is the folder of the inputs, not the one that holds the output.
std::vector<std::string> buildArguments(const fs::path& dir, const std::string& out) {
    return {"build", "--password-file", (dir / "pw").string(), out,
            "t=" + (dir / "in.tsv").string()};
}

std::vector<std::string> arrangeArguments(const fs::path& dir, const std::string& out) {
    return {"arrange",
            "--popularity",
            (dir / "counts.tsv").string(),
            "--sex",
            "F",
            (dir / "in.tsv").string(),
            out};
}

// The folder entries below dir, with what each is, so that a leftover temporary file or a
// replaced link shows.
std::map<std::string, fs::file_type> entries(const fs::path& dir) {
    std::map<std::string, fs::file_type> found;
    // symlink_status reports a link as a link instead of what it leads to, and the iterator does
    // not descend into linked folders by default.
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        found[entry.path().lexically_relative(dir).string()] = entry.symlink_status().type();
    return found;
}

// The inputs both commands read, in a folder of their own.
void writeInputs(const fs::path& inputs) {
    writeText(inputs / "pw", "pw1\n");
    writeText(inputs / "in.tsv", "name\tlanguage\tmean\nAda\tx\ty\nBeth\tx\ty\n");
    writeText(inputs / "counts.tsv", "name\tsex\tbirths\nBeth\tF\t9\n");
}

ProcessResult runCommand(const Command& command, const fs::path& inputs, const std::string& out) {
    std::vector<std::string> args{"timeout", "20", enamedbPath()};
    for (auto& a : command.arguments(inputs, out))
        args.push_back(std::move(a));
    return runProcess(args, {}, {{"SOURCE_DATE_EPOCH", "1700000000"}});
}

class EnamedbOutputFile : public ::testing::TestWithParam<std::tuple<Command, OutputCase>> {
protected:
    TempDir inputs;
    TempDir dir; // holds the output and nothing else
    base::FileDescriptor socket_;

    void SetUp() override { writeInputs(inputs.path()); }
    ProcessResult run(const std::string& out) {
        return runCommand(std::get<0>(GetParam()), inputs.path(), out);
    }
};

TEST_P(EnamedbOutputFile, RefusesWhatIsNoFileAndWritesThroughALink) {
    const auto& [command, c] = GetParam();
    // What the command writes to a new file of its own.
    const auto made = run((inputs / "reference").string());
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const std::string reference = readText(inputs / "reference");

    const auto out = dir / "out";
    fs::path target; // where a link leads
    switch (c.existing) {
    case Existing::CharacterDevice:
        if (::geteuid() != 0)
            GTEST_SKIP() << "making a device node needs root; the FIFO and socket cases stand in";
        // The numbers of /dev/null, which a replace by rename would have turned into a file.
        ASSERT_EQ(::mknod(out.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
        break;
    case Existing::Fifo:
        ASSERT_EQ(::mkfifo(out.c_str(), 0600), 0);
        break;
    case Existing::Socket: {
        socket_ = base::FileDescriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(out.string().size(), sizeof address.sun_path);
        std::strcpy(address.sun_path, out.c_str());
        ASSERT_EQ(::bind(socket_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        break;
    }
    case Existing::Folder:
        fs::create_directory(out);
        break;
    case Existing::Link:
        target = dir / "target";
        writeText(target, "the old content");
        ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
        fs::create_symlink("target", out);
        break;
    case Existing::LinkChain:
        // A relative link to a link into another folder: the last one's folder holds the file.
        fs::create_directory(dir / "elsewhere");
        target = dir / "elsewhere" / "target";
        writeText(target, "the old content");
        ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
        fs::create_symlink("elsewhere/middle", out);
        fs::create_symlink("target", dir / "elsewhere" / "middle");
        break;
    case Existing::DanglingLink:
        target = dir / "target";
        fs::create_symlink("target", out);
        break;
    }
    struct stat before = {};
    ASSERT_EQ(::lstat(out.c_str(), &before), 0);
    struct stat targetBefore = {};
    const bool targetExisted = !target.empty() && ::stat(target.c_str(), &targetBefore) == 0;
    auto expectedEntries = entries(dir.path());
    if (c.existing == Existing::DanglingLink)
        expectedEntries["target"] = fs::file_type::regular;

    const auto r = run(out.string());
    struct stat after = {};
    ASSERT_EQ(::lstat(out.c_str(), &after), 0) << "the output path is gone";
    EXPECT_EQ(after.st_mode, before.st_mode) << "what stands there changed its kind";
    EXPECT_EQ(after.st_ino, before.st_ino) << "what stands there was replaced";
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    EXPECT_EQ(entries(dir.path()), expectedEntries) << "a file was left or replaced";
    if (!c.refusal.empty()) {
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find(out.string() + ": " + c.refusal), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("left as it was"), std::string::npos) << r.err;
        return;
    }
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readText(target), reference) << "the link's target holds the new output";
    if (targetExisted) {
        struct stat written = {};
        ASSERT_EQ(::stat(target.c_str(), &written), 0);
        EXPECT_EQ(written.st_mode & 0777, 0640u) << "the target keeps its permission bits";
        EXPECT_NE(written.st_ino, targetBefore.st_ino)
            << "the target is replaced whole by a rename, never rewritten in place";
    }
}

// Two commands by seven kinds make fourteen tests, named like build_link_chain. An empty refusal
// selects the checks for writing through a link.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnamedbOutputFile,
    ::testing::Combine(::testing::Values(Command{"build", buildArguments},
                                         Command{"arrange", arrangeArguments}),
                       ::testing::Values(OutputCase{"character_device", Existing::CharacterDevice,
                                                    "is a character device"},
                                         OutputCase{"fifo", Existing::Fifo, "is a FIFO"},
                                         OutputCase{"socket", Existing::Socket, "is a socket"},
                                         OutputCase{"folder", Existing::Folder, "is a folder"},
                                         OutputCase{"link", Existing::Link, ""},
                                         OutputCase{"link_chain", Existing::LinkChain, ""},
                                         OutputCase{"dangling_link", Existing::DanglingLink, ""})),
    [](const auto& testParam) {
        return std::string(std::get<0>(testParam.param).name) + "_" +
               std::get<1>(testParam.param).what;
    });

const auto kCommands =
    ::testing::Values(Command{"build", buildArguments}, Command{"arrange", arrangeArguments});

// --- long names ----------------------------------------------------------------------------

struct LongName {
    const char* what;
    std::string name;
    bool taken; // whether the folder takes the name (a file system's NAME_MAX is 255 bytes)
};
void PrintTo(const LongName& c, std::ostream* out) {
    *out << c.what;
}

class EnamedbLongOutputName : public ::testing::TestWithParam<std::tuple<Command, LongName>> {
protected:
    TempDir inputs;
    TempDir dir; // holds the output and nothing else
    void SetUp() override { writeInputs(inputs.path()); }
};

// A temporary name is longer than the output's own; any name the folder takes as an output must
// give one all the same.
TEST_P(EnamedbLongOutputName, IsWrittenWhenTheFolderTakesIt) {
    const auto& [command, c] = GetParam();
    const auto made = runCommand(command, inputs.path(), (inputs / "reference").string());
    ASSERT_EQ(made.exitCode, 0) << made.err;

    const auto r = runCommand(command, inputs.path(), (dir / c.name).string());
    if (!c.taken) {
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("File name too long"), std::string::npos) << r.err;
        EXPECT_TRUE(fs::is_empty(dir.path())) << "a file was left";
        return;
    }
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(entries(dir.path()),
              (std::map<std::string, fs::file_type>{{c.name, fs::file_type::regular}}));
    EXPECT_EQ(readText(dir / c.name), readText(inputs / "reference"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnamedbLongOutputName,
    ::testing::Combine(
        kCommands, ::testing::Values(LongName{"ascii_248", std::string(244, 'a') + ".dat", true},
                                     LongName{"ascii_249", std::string(245, 'a') + ".dat", true},
                                     LongName{"ascii_255", std::string(251, 'a') + ".dat", true},
                                     LongName{"han_255", repeat("名", 85), true},
                                     // Cut to fit, the name would end inside a character.
                                     LongName{"han_254_cut_in_a_character",
                                              "a" + repeat("名", 84) + "b", true},
                                     LongName{"four_byte_252", repeat("😀", 63), true},
                                     LongName{"ascii_256", std::string(256, 'a'), false})),
    [](const auto& testParam) {
        return std::string(std::get<0>(testParam.param).name) + "_" +
               std::get<1>(testParam.param).what;
    });

// --- shared folders ------------------------------------------------------------------------

// Another user, who owns the links planted for the follower (root) to find.
constexpr uid_t kOther = 65534;

enum class LinkOwner { Follower, FolderOwner, Other };

struct SharedCase {
    const char* what;
    mode_t folderMode;  // of the folder that holds the link
    bool folderOfOther; // that folder belongs to the other user
    LinkOwner linkOwner;
    enum Layout {
        OutputIsTheLink,   // shared/out -> elsewhere/target
        SecondLinkOfOther, // shared/out (the follower's) -> shared2/middle (other's) -> target
        FolderOnTheWay,    // shared/folder (a link to elsewhere), the output shared/folder/target
        LeadsNowhere,      // shared/out -> elsewhere/target, which does not exist
    } layout;
    bool followed;
};
void PrintTo(const SharedCase& c, std::ostream* out) {
    *out << c.what;
}

class EnamedbSharedFolder : public ::testing::TestWithParam<std::tuple<Command, SharedCase>> {
protected:
    TempDir inputs;
    TempDir dir;
    void SetUp() override { writeInputs(inputs.path()); }
};

uid_t ownerOf(LinkOwner owner, const SharedCase& c) {
    if (owner == LinkOwner::Follower)
        return ::geteuid();
    if (owner == LinkOwner::FolderOwner)
        return c.folderOfOther ? kOther : ::geteuid();
    return kOther;
}

// The kernel's rule for links in sticky folders anyone may write to (fs.protected_symlinks),
// applied by enamedb itself to each link it follows: a link another user planted in /tmp must
// not lead root's output to a file of root's elsewhere.
TEST_P(EnamedbSharedFolder, FollowsALinkOnlyWhereTheKernelWould) {
    const auto& [command, c] = GetParam();
    const bool needsRoot = c.folderOfOther || c.linkOwner == LinkOwner::Other ||
                           c.layout != SharedCase::OutputIsTheLink;
    if (needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "links and folders of another user need root";
    const auto made = runCommand(command, inputs.path(), (inputs / "reference").string());
    ASSERT_EQ(made.exitCode, 0) << made.err;

    const auto shared = dir / "shared";
    const auto elsewhere = dir / "elsewhere";
    fs::create_directory(shared);
    fs::create_directory(elsewhere);
    const auto target = elsewhere / "target";
    if (c.layout != SharedCase::LeadsNowhere) {
        writeText(target, "the old content");
        ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    }
    fs::path out = shared / "out";
    fs::path planted = out; // the link the rule is about
    switch (c.layout) {
    case SharedCase::OutputIsTheLink:
    case SharedCase::LeadsNowhere:
        fs::create_symlink(target, out);
        break;
    case SharedCase::SecondLinkOfOther: {
        const auto shared2 = dir / "shared2";
        fs::create_directory(shared2);
        ASSERT_EQ(::chmod(shared2.c_str(), 01777), 0);
        planted = shared2 / "middle";
        fs::create_symlink(target, planted);
        fs::create_symlink(planted, out);
        break;
    }
    case SharedCase::FolderOnTheWay:
        planted = shared / "folder";
        fs::create_symlink(elsewhere, planted);
        out = planted / "target";
        break;
    }
    const uid_t linkOwner =
        c.layout == SharedCase::SecondLinkOfOther ? kOther : ownerOf(c.linkOwner, c);
    ASSERT_EQ(::lchown(planted.c_str(), linkOwner, static_cast<gid_t>(-1)), 0);
    if (c.folderOfOther) {
        ASSERT_EQ(::chown(shared.c_str(), kOther, kOther), 0);
    }
    ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
    const auto before = entries(dir.path());

    const auto r = runCommand(command, inputs.path(), out.string());
    if (c.followed) {
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(readText(target), readText(inputs / "reference"));
        auto expected = before;
        expected["elsewhere/target"] = fs::file_type::regular;
        EXPECT_EQ(entries(dir.path()), expected) << "a link was replaced or a file left";
        return;
    }
    EXPECT_EQ(r.exitCode, 1) << r.err;
    const std::string through =
        planted == out ? ": is a link" : ": leads through " + planted.string() + ", a link";
    EXPECT_EQ(r.err, "enamedb: " + out.string() + through +
                         " in a sticky folder anyone may write to, owned by user 65534, neither "
                         "you nor the folder's owner, so it is not followed; it was left as it "
                         "was\n");
    EXPECT_EQ(entries(dir.path()), before) << "a file was made or left";
    if (c.layout != SharedCase::LeadsNowhere) {
        EXPECT_EQ(readText(target), "the old content");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnamedbSharedFolder,
    ::testing::Combine(
        kCommands,
        ::testing::Values(SharedCase{"sticky_link_of_the_follower", 01777, false,
                                     LinkOwner::Follower, SharedCase::OutputIsTheLink, true},
                          SharedCase{"sticky_link_of_the_folder_owner", 01777, true,
                                     LinkOwner::FolderOwner, SharedCase::OutputIsTheLink, true},
                          SharedCase{"sticky_link_of_another", 01777, false, LinkOwner::Other,
                                     SharedCase::OutputIsTheLink, false},
                          SharedCase{"sticky_link_of_another_leading_nowhere", 01777, false,
                                     LinkOwner::Other, SharedCase::LeadsNowhere, false},
                          SharedCase{"sticky_second_link_of_another", 01777, false,
                                     LinkOwner::Follower, SharedCase::SecondLinkOfOther, false},
                          SharedCase{"sticky_folder_link_of_another", 01777, false,
                                     LinkOwner::Other, SharedCase::FolderOnTheWay, false},
                          SharedCase{"not_sticky", 0777, false, LinkOwner::Other,
                                     SharedCase::OutputIsTheLink, true},
                          SharedCase{"sticky_not_world_writable", 01775, false, LinkOwner::Other,
                                     SharedCase::OutputIsTheLink, true})),
    [](const auto& testParam) {
        return std::string(std::get<0>(testParam.param).name) + "_" +
               std::get<1>(testParam.param).what;
    });

// --- owner and group -----------------------------------------------------------------------

class EnamedbOutputOwner : public ::testing::TestWithParam<Command> {
protected:
    TempDir inputs;
    TempDir dir;
    void SetUp() override { writeInputs(inputs.path()); }
};

// A file rebuilt for someone stays his: root's build of another user's file gives it back to
// him, with its permission bits, rather than leaving him a file of root's he cannot read.
TEST_P(EnamedbOutputOwner, ARebuiltFileKeepsItsOwnerAndGroup) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another user needs root";
    for (const bool throughALink : {false, true}) {
        SCOPED_TRACE(throughALink ? "through a link" : "the file itself");
        const auto file = dir / (throughALink ? "target" : "out");
        writeText(file, "the old content");
        ASSERT_EQ(::chown(file.c_str(), kOther, kOther), 0);
        ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
        const auto out = dir / "out";
        if (throughALink)
            fs::create_symlink("target", out);
        struct stat before = {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);

        const auto r = runCommand(GetParam(), inputs.path(), out.string());
        ASSERT_EQ(r.exitCode, 0) << r.err;
        struct stat after = {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        EXPECT_NE(after.st_ino, before.st_ino) << "replaced whole, by a rename";
        EXPECT_EQ(after.st_uid, kOther);
        EXPECT_EQ(after.st_gid, kOther);
        EXPECT_EQ(after.st_mode & 07777, 0640u);
        fs::remove(out);
        fs::remove(file);
    }
}

// A user who is not root cannot give his file away, but keeps the file's group where he is one
// of its members; its owner, which he cannot set, is no error.
TEST_P(EnamedbOutputOwner, AUserKeepsTheGroupHeIsAMemberOf) {
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(static_cast<std::size_t>(
        std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    const auto other =
        std::find_if(groups.begin(), groups.end(), [](gid_t g) { return g != ::getegid(); });
    if (::geteuid() == 0 || other == groups.end())
        GTEST_SKIP() << "needs a user who is not root, with a second group";
    const auto out = dir / "out";
    writeText(out, "the old content");
    ASSERT_EQ(::chown(out.c_str(), static_cast<uid_t>(-1), *other), 0);
    const auto r = runCommand(GetParam(), inputs.path(), out.string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    struct stat after = {};
    ASSERT_EQ(::stat(out.c_str(), &after), 0);
    EXPECT_EQ(after.st_gid, *other);
}

INSTANTIATE_TEST_SUITE_P(Commands, EnamedbOutputOwner, kCommands,
                         [](const auto& testParam) { return std::string(testParam.param.name); });

} // namespace
} // namespace ename::test
