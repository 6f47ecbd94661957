// enamedb build, run as a user runs it.

#include "base/file_descriptor.h"
#include "base/unicode.h"
#include "jet/jet_header.h"
#include "tests/support/database_fixture.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace ename::test {
namespace {

std::string passwordOf(const std::filesystem::path& path) {
    const auto bytes = readText(path);
    const auto info = jet::decodeHeader(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    if (!info.password)
        return "<none>";
    std::string ascii;
    for (const auto c : *info.password)
        ascii.push_back(static_cast<char>(c));
    return ascii;
}

class EnamedbBuild : public ::testing::Test {
protected:
    TempDir dir;
    TempDir secrets; // apart from dir, whose files some tests count
    std::filesystem::path out() const { return dir / "out.dat"; }
    std::filesystem::path passwordFile(const std::string& content = "pw1\n") const {
        const auto file = secrets / "pw";
        writeText(file, content);
        return file;
    }
    ProcessResult build(std::vector<std::string> args, const std::string& input = {},
                        std::map<std::string, std::string> env = {}) {
        args.insert(args.begin(), {enamedbPath(), "build"});
        return runProcess(args, input, env);
    }
};

TEST_F(EnamedbBuild, MakesTablesFromTsvWithTypesNullsAndEscapes) {
    writeText(dir / "m.tsv", "name\tlanguage\tmean:memo\tn:long\tok:yesno\r\n"
                             "Aaron\t希伯来语\t崇高的（亚伦）\t5\t1\r\n"
                             "Zoë\t\ta\\tb\\nc\\\\d\t-7\tfalse\r\n");
    writeText(dir / "f.tsv", "NAME\tMean\nAda\t\n");
    writeText(dir / "pw", "secret1\n");
    const auto r =
        build({"--password-file", (dir / "pw").string(), out().string(),
               "enamem=" + (dir / "m.tsv").string(), "enamef=" + (dir / "f.tsv").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(mdbExport(out(), "enamem"), (Rows{{"name", "language", "mean", "n", "ok"},
                                                {"Aaron", "希伯来语", "崇高的（亚伦）", "5", "1"},
                                                {"Zoë", "", "a\tb\nc\\d", "-7", "0"}}));
    EXPECT_EQ(mdbExport(out(), "enamef"), (Rows{{"NAME", "Mean"}, {"Ada", ""}}));
    EXPECT_EQ(passwordOf(out()), "secret1");
    const auto schema = runProcess({"mdb-schema", out().string()});
    EXPECT_NE(schema.out.find("[mean]\t\t\tMemo/Hyperlink"), std::string::npos);
    EXPECT_NE(schema.out.find("[n]\t\t\tLong Integer"), std::string::npos);
}

TEST_F(EnamedbBuild, TakesThePasswordFromStandardInputOrTheBuildSetting) {
    writeText(dir / "t.tsv", "name\nA\n");
    auto r = build({out().string(), "t=" + (dir / "t.tsv").string(), "--password-file", "-"},
                   "fromstdin\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(passwordOf(out()), "fromstdin");

    r = build({out().string(), "t=" + (dir / "t.tsv").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto setting = passwordOf(out());
    EXPECT_NE(setting, "<none>"); // the build's setting, never printed
    EXPECT_EQ(r.out.find(setting), std::string::npos);
    EXPECT_EQ(r.err.find(setting), std::string::npos);
}

TEST_F(EnamedbBuild, SourceDateEpochMakesTheOutputReproducible) {
    writeText(dir / "t.tsv", "name\tmean:memo\nA\tx\nB\t\n");
    writeText(dir / "pw", "pw");
    const std::map<std::string, std::string> env{{"SOURCE_DATE_EPOCH", "1700000000"}};
    const std::vector<std::string> args{"--password-file", (dir / "pw").string(), out().string(),
                                        "t=" + (dir / "t.tsv").string()};
    ASSERT_EQ(build(args, {}, env).exitCode, 0);
    const auto first = readText(out());
    ASSERT_EQ(build(args, {}, env).exitCode, 0);
    EXPECT_EQ(readText(out()), first);
}

struct BadInput {
    const char* what;
    std::string tsv;
    std::string messagePart; // the file and line named
};
void PrintTo(const BadInput& input, std::ostream* out) {
    *out << input.what;
}

class EnamedbBuildRefuses : public EnamedbBuild, public ::testing::WithParamInterface<BadInput> {};

TEST_P(EnamedbBuildRefuses, NamesFileAndLineAndLeavesNoOutput) {
    const auto tsv = dir / "bad.tsv";
    writeText(tsv, GetParam().tsv);
    writeText(out(), "previous content");
    const auto r =
        build({out().string(), "t=" + tsv.string(), "--password-file=" + passwordFile().string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(tsv.string() + GetParam().messagePart), std::string::npos) << r.err;
    EXPECT_EQ(readText(out()), "previous content");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 2u) << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Cases, EnamedbBuildRefuses,
                         ::testing::Values(BadInput{"field_count", "name\tmean\nA\tx\nB\n", ":3:"},
                                           BadInput{"invalid_utf8", "name\nA\n\xC3\x28\n", ":3:"},
                                           BadInput{"too_long", "name:text(3)\nabcd\n", ":2:"},
                                           BadInput{"not_a_number", "n:long\n12x\n", ":2:"},
                                           BadInput{"unknown_escape", "name\na\\qb\n", ":2:"},
                                           BadInput{"unknown_type", "name:float\n1\n", ":1:"},
                                           BadInput{"empty_yes_no", "n\tok:yesno\nA\t1\nB\t\n",
                                                    ":3: column \"ok\": an empty field"},
                                           BadInput{"no_header", "", ": no header"}),
                         [](const auto& testParam) { return std::string(testParam.param.what); });

struct EndlessInput {
    const char* what;
    std::string input; // a shell command's output, or a file
    std::string said;
};
void PrintTo(const EndlessInput& input, std::ostream* out) {
    *out << input.what;
}

class EnamedbBuildEndlessInput : public EnamedbBuild,
                                 public ::testing::WithParamInterface<EndlessInput> {};

// An input without end is refused once what it has given could never be stored, not read until
// the memory runs out.
TEST_P(EnamedbBuildEndlessInput, IsRefusedWhereItOutgrowsTheFormat) {
    const std::string& input = GetParam().input;
    const std::string source = input.starts_with("/") ? input : "<(" + input + ")";
    const auto r =
        runProcess({"bash", "-c", "exec \"$0\" build --password-file=\"$1\" \"$2\" t=" + source,
                    enamedbPath(), passwordFile().string(), out().string()});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find(GetParam().said), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(out()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnamedbBuildEndlessInput,
    ::testing::Values(
        EndlessInput{"zeros", "/dev/zero", ":1: a field longer than any value a database holds"},
        EndlessInput{"a_field", "printf 'name\\n'; yes | tr -d '\\n'",
                     ":2: a field longer than any value a database holds"},
        EndlessInput{"fields", "printf 'name\\tmean\\n'; yes | tr '\\n' '\\t'",
                     ":2: more than 2 fields where the header has 2"},
        EndlessInput{"columns", "yes a | tr '\\n' '\\t'", ":1: more than 255 columns"}),
    [](const auto& testParam) { return std::string(testParam.param.what); });

TEST_F(EnamedbBuild, UsageErrorsExitWithTwo) {
    writeText(dir / "t.tsv", "name\nA\n");
    const std::vector<std::vector<std::string>> cases{
        {out().string()},
        {out().string(), "t.tsv"},
        {out().string(), "t=" + (dir / "t.tsv").string(), "--password", "x"},
        {out().string(), "t=" + (dir / "t.tsv").string(), "--password-file"},
    };
    for (const auto& args : cases)
        EXPECT_EQ(build(args).exitCode, 2) << args.back();
    EXPECT_EQ(runProcess({enamedbPath(), "frobnicate"}).exitCode, 2);
}

// How a password reaches the tool in a case of the tables below.
enum class Given { File, StandardInput, Folder, Fifo, DevZero, MissingFile };

struct RefusedPassword {
    const char* what;
    Given given;
    std::string content; // the file's, the FIFO's or standard input's
    std::string reason;  // the part of the message that says what is wrong
    // An empty password opens an unprotected file, so the read commands take it.
    bool readCommandsRefuse;
};
void PrintTo(const RefusedPassword& input, std::ostream* out) {
    *out << input.what;
}

class EnamedbRefusesPassword : public EnamedbBuild,
                               public ::testing::WithParamInterface<RefusedPassword> {};

// Whatever is wrong with the password file, the message never repeats the option's text: a
// password typed in place of the path would be shown.
TEST_P(EnamedbRefusesPassword, BuildRefusesAndTheReadCommandsReadByTheSameRules) {
    const auto& c = GetParam();
    writeText(dir / "t.tsv", "name\nA\n");
    const auto database = dir / "db.dat";
    ASSERT_EQ(build({"--password-file", passwordFile().string(), database.string(),
                     "t=" + (dir / "t.tsv").string()})
                  .exitCode,
              0);

    const auto typed = secrets / "s3cret-typed-as-path";
    std::string argument = typed.string();
    std::string input;
    base::FileDescriptor fifo;
    switch (c.given) {
    case Given::File:
        writeText(typed, c.content);
        break;
    case Given::StandardInput:
        argument = "-";
        input = c.content;
        break;
    case Given::Folder:
        std::filesystem::create_directory(typed);
        break;
    case Given::Fifo:
        ASSERT_EQ(::mkfifo(typed.c_str(), 0600), 0);
        // Held open for reading and writing, so that neither side waits for the other.
        fifo = base::FileDescriptor(::open(typed.c_str(), O_RDWR | O_CLOEXEC));
        ASSERT_TRUE(fifo.isOpen());
        break;
    case Given::DevZero:
        argument = "/dev/zero";
        break;
    case Given::MissingFile:
        break;
    }
    const auto run = [&](std::vector<std::string> args) {
        if (fifo.isOpen()) {
            EXPECT_EQ(::write(fifo.get(), c.content.data(), c.content.size()),
                      static_cast<ssize_t>(c.content.size()));
        }
        args.insert(args.begin() + 1, {"--password-file", argument});
        args.insert(args.begin(), enamedbPath());
        return runProcess(args, input);
    };

    const auto refused = run({"build", out().string(), "t=" + (dir / "t.tsv").string()});
    EXPECT_EQ(refused.exitCode, 1) << refused.err;
    EXPECT_NE(refused.err.find(c.reason), std::string::npos) << refused.err;
    if (argument != "-") {
        EXPECT_EQ(refused.err.find(argument), std::string::npos) << refused.err;
    }
    EXPECT_FALSE(std::filesystem::exists(out()));

    if (!c.readCommandsRefuse)
        return;
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"tables", database.string()},
          std::vector<std::string>{"dump", database.string(), "t"},
          std::vector<std::string>{"pick", database.string()}}) {
        const auto r = run(command);
        EXPECT_EQ(r.exitCode, 1) << command[0] << ": " << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << command[0] << ": " << r.err;
        if (argument != "-") {
            EXPECT_EQ(r.err.find(argument), std::string::npos) << command[0] << ": " << r.err;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnamedbRefusesPassword,
    ::testing::Values(
        RefusedPassword{"empty_standard_input", Given::StandardInput, "", "password is empty",
                        false},
        RefusedPassword{"empty_file", Given::File, "", "password is empty", false},
        RefusedPassword{"only_a_line_break", Given::File, "\r\n", "password is empty", false},
        RefusedPassword{"only_a_byte_order_mark", Given::File, "\xEF\xBB\xBF\n",
                        "password is empty", false},
        RefusedPassword{"folder", Given::Folder, "", "not a regular file", true},
        RefusedPassword{"fifo", Given::Fifo, "pw1\n", "not a regular file", true},
        RefusedPassword{"dev_zero", Given::DevZero, "", "not a regular file", true},
        RefusedPassword{"missing_file", Given::MissingFile, "", "cannot be opened", true},
        RefusedPassword{"file_over_4096_bytes", Given::File, std::string(5000, 'p') + "\n",
                        "more than 4096 bytes", true},
        RefusedPassword{"standard_input_over_4096_bytes", Given::StandardInput,
                        std::string(5000, 'p'), "more than 4096 bytes", true},
        // 21 characters, 63 bytes: characters count, not bytes.
        RefusedPassword{"21_characters", Given::File,
                        "密码密码密码密码密码密码密码密码密码密码密\n", "longer than 20 characters",
                        true},
        // 11 characters beyond U+FFFF, 22 UTF-16 units: the header holds only characters that
        // are one unit each.
        RefusedPassword{"22_utf16_units", Given::File,
                        "\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"
                        "\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\n",
                        "beyond U+FFFF", true},
        RefusedPassword{"one_character_beyond_the_plane", Given::File, "pw\U0001F600\n",
                        "beyond U+FFFF", true},
        RefusedPassword{"invalid_utf8", Given::File, "pw\xFF\n", "not valid UTF-8", true}),
    [](const auto& testParam) { return std::string(testParam.param.what); });

struct AcceptedPassword {
    const char* what;
    std::string content;
    std::string password; // what the database stores
};
void PrintTo(const AcceptedPassword& input, std::ostream* out) {
    *out << input.what;
}

class EnamedbAcceptsPassword : public EnamedbBuild,
                               public ::testing::WithParamInterface<AcceptedPassword> {};

// Editors add a byte order mark and a line break of their system; build and the read commands
// must drop the same ones, or a file builds a database it cannot open.
TEST_P(EnamedbAcceptsPassword, TheSameFileOpensWhatItBuilt) {
    const auto& c = GetParam();
    writeText(dir / "t.tsv", "name\nA\n");
    const auto file = passwordFile(c.content);
    const auto built =
        build({"--password-file", file.string(), out().string(), "t=" + (dir / "t.tsv").string()});
    ASSERT_EQ(built.exitCode, 0) << built.err;

    const auto bytes = readText(out());
    EXPECT_EQ(jet::decodeHeader(std::vector<std::uint8_t>(bytes.begin(), bytes.end())).password,
              base::utf8ToUtf16(c.password));
    const auto tables =
        runProcess({enamedbPath(), "tables", "--password-file", file.string(), out().string()});
    EXPECT_EQ(tables.exitCode, 0) << tables.err;
    EXPECT_EQ(tables.out, "t\n");
    const auto typed = runProcess({enamedbPath(), "tables", "--password-file", "-", out().string()},
                                  c.password + "\n");
    EXPECT_EQ(typed.out, "t\n") << "the password as typed opens it too: " << typed.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnamedbAcceptsPassword,
    ::testing::Values(AcceptedPassword{"byte_order_mark", "\xEF\xBB\xBFpw1\n", "pw1"},
                      AcceptedPassword{"byte_order_mark_no_line_break", "\xEF\xBB\xBFpw1", "pw1"},
                      AcceptedPassword{"crlf", "pw1\r\n", "pw1"},
                      AcceptedPassword{"byte_order_mark_and_crlf", "\xEF\xBB\xBFpw1\r\n", "pw1"},
                      AcceptedPassword{"20_characters",
                                       "密码密码密码密码密码密码密码密码密码密码\n",
                                       "密码密码密码密码密码密码密码密码密码密码"}),
    [](const auto& testParam) { return std::string(testParam.param.what); });

// The file's byte order mark is dropped, as editors add it; a U+FEFF after it is the password's
// first character, which the read commands must keep as build kept it.
TEST_F(EnamedbBuild, APasswordStartingWithU_FEFFOpensWhatItBuilt) {
    writeText(dir / "t.tsv", "name\nA\n");
    const auto file = passwordFile("\xEF\xBB\xBF\uFEFFpw1\n");
    const auto built =
        build({"--password-file", file.string(), out().string(), "t=" + (dir / "t.tsv").string()});
    ASSERT_EQ(built.exitCode, 0) << built.err;
    const auto bytes = readText(out());
    EXPECT_EQ(jet::decodeHeader(std::vector<std::uint8_t>(bytes.begin(), bytes.end())).password,
              u"\uFEFFpw1");
    const auto tables =
        runProcess({enamedbPath(), "tables", "--password-file", file.string(), out().string()});
    EXPECT_EQ(tables.exitCode, 0) << tables.err;
    EXPECT_EQ(tables.out, "t\n");
}

// A TSV file's byte order mark is no part of the first column's name.
TEST_F(EnamedbBuild, DropsTheByteOrderMarkOfATsvFile) {
    writeText(dir / "t.tsv", "\xEF\xBB\xBF名字\tmean\n\uFEFFAda\t\uFEFF\n");
    const auto built = build({"--password-file", passwordFile().string(), out().string(),
                              "t=" + (dir / "t.tsv").string()});
    ASSERT_EQ(built.exitCode, 0) << built.err;
    EXPECT_EQ(mdbExport(out(), "t"),
              (std::vector<std::vector<std::string>>{{"名字", "mean"}, {"\uFEFFAda", "\uFEFF"}}));
}

struct BadSource {
    const char* what;
    std::string message; // PATH stands for the TSV file's path
};
void PrintTo(const BadSource& source, std::ostream* out) {
    *out << source.what;
}

class EnamedbBuildCannotRead : public EnamedbBuild,
                               public ::testing::WithParamInterface<BadSource> {};

TEST_P(EnamedbBuildCannotRead, SaysWhyTheTsvFileCannotBeRead) {
    const auto tsv = dir / "names";
    if (GetParam().message.find("folder") != std::string::npos)
        std::filesystem::create_directory(tsv);
    const auto r =
        build({"--password-file", passwordFile().string(), out().string(), "t=" + tsv.string()});
    EXPECT_EQ(r.exitCode, 1);
    std::string message = GetParam().message;
    message.replace(message.find("PATH"), 4, tsv.string());
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnamedbBuildCannotRead,
    ::testing::Values(BadSource{"folder", "PATH: is a folder, not a TSV file"},
                      BadSource{"missing", "cannot read PATH: No such file or directory"}),
    [](const auto& testParam) { return std::string(testParam.param.what); });

struct BadName {
    const char* what;
    std::string table;
    std::string header;
    std::string reason;
};
void PrintTo(const BadName& name, std::ostream* out) {
    *out << name.what;
}

class EnamedbBuildRefusesName : public EnamedbBuild,
                                public ::testing::WithParamInterface<BadName> {};

// dump addresses a table as [NAME], and one line of tables or of dump's header holds one name.
TEST_P(EnamedbBuildRefusesName, ThatTheReadCommandsCouldNotGiveBack) {
    writeText(dir / "t.tsv", GetParam().header + "\nA\n");
    const auto r = build({"--password-file", passwordFile().string(), out().string(),
                          GetParam().table + "=" + (dir / "t.tsv").string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(GetParam().reason), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(out()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnamedbBuildRefusesName,
    ::testing::Values(BadName{"bracket_in_table_name", "T]x", "name", "cannot hold \"]\""},
                      BadName{"tab_in_column_name", "T", "na\\tme", "U+0009"},
                      BadName{"line_break_in_column_name", "T", "na\\nme", "U+000A"}),
    [](const auto& testParam) { return std::string(testParam.param.what); });

TEST_F(EnamedbBuild, ARebuildKeepsTheOutputsPermissionBits) {
    writeText(dir / "t.tsv", "name\nA\n");
    const std::vector<std::string> args{"--password-file", passwordFile().string(), out().string(),
                                        "t=" + (dir / "t.tsv").string()};
    ASSERT_EQ(build(args).exitCode, 0);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const auto permissions = [&] {
        struct stat status = {};
        ::stat(out().c_str(), &status);
        return status.st_mode & 0777;
    };
    EXPECT_EQ(permissions(), 0666 & ~mask) << "a new output";

    ASSERT_EQ(::chmod(out().c_str(), 0600), 0);
    ASSERT_EQ(build(args).exitCode, 0);
    EXPECT_EQ(permissions(), 0600u) << "a private database must stay private";
}

// /dev/zero as a table never ends; under an address-space limit the build runs out of memory
// soon, and must say so in words.
TEST_F(EnamedbBuild, RunningOutOfMemoryIsToldInWords) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit under an address-space limit";
#endif
    // Rows without end: each line is short, so only the whole outgrows the memory.
    const auto r = runProcess({"bash", "-c",
                               "exec prlimit --as=400000000 \"$0\" build --password-file=\"$1\" "
                               "\"$2\" t=<(yes)",
                               enamedbPath(), passwordFile().string(), out().string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "enamedb: out of memory\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no output, no temporary file";
}

} // namespace
} // namespace ename::test
