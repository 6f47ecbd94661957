// base and jet on the platform they were built for, through their interfaces only: a database
// written through the replacing file into a folder whose name holds Chinese and spaces, written
// again over itself, read back whole into jet's file bytes and checked; a replacement given up
// leaves the old file and nothing else; what is not a regular file is refused and left as it
// was; a replacement whose process is ended before it commits leaves nothing. A library loaded at
// run time gives its functions, and is never taken from the current folder. Prints each failure
// and ends with 1 if there was one.

#include "base/loaded_library.h"
#include "base/replacing_file.h"
#include "base/temporary_name.h"
#include "jet/jet_database.h"
#include "jet/jet_header.h"
#include "jet/jet_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>
#include <windows.h>

namespace {

namespace fs = std::filesystem;

int failures = 0;

void check(bool holds, const std::string& what) {
    if (!holds) {
        std::fprintf(stderr, "FAIL: %s\n", what.c_str());
        ++failures;
    }
}

fs::path utf8Path(const char8_t* text) {
    return fs::path(std::u8string(text));
}

std::string utf8Of(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::vector<std::uint8_t> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
}

std::set<fs::path> namesIn(const fs::path& folder) {
    std::set<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename());
    return names;
}

std::vector<jet::Table> tables(const std::string& name) {
    return {{"enamem",
             {{"name", jet::ColumnType::Text}, {"mean", jet::ColumnType::Memo}},
             {{std::string(name), std::string("英俊的")}, {std::string("Ann"), std::monostate{}}}}};
}

const jet::WriteSettings kSettings{"秘密 pass", 0x2468ACE0, 45000.0};

void checkWrittenAndReadBack(const fs::path& folder) {
    const fs::path out = folder / utf8Path(u8"名字 库.dat");
    jet::writeDatabaseFile(out, tables("Adam"), kSettings);
    jet::writeDatabaseFile(out, tables("Bert"), kSettings);
    check(namesIn(folder) == std::set<fs::path>{out.filename()},
          "the folder holds the database and nothing else after two writes");

    const std::vector<std::uint8_t> stored = fileBytes(out);
    check(stored == jet::writeDatabase(tables("Bert"), kSettings),
          "the file holds the second write's bytes");
    jet::FileBytes file(stored.size());
    std::copy(stored.begin(), stored.end(), file.bytes().begin());
    jet::Database database(std::move(file), jet::decodeHeader(stored));
    check(database.header().password == u"秘密 pass", "the password reads back");
    check(!database.structuralDamage(), "the file read back passes the structural check");

    {
        base::ReplacingFile given(out);
        const std::vector<std::uint8_t> half(100, 0xAB);
        given.write(half);
    }
    check(fileBytes(out) == stored, "a replacement given up leaves the old file as it was");
    check(namesIn(folder) == std::set<fs::path>{out.filename()},
          "a replacement given up leaves no temporary file");
}

template <typename Refused>
void checkRefused(const fs::path& destination, const std::string& what) {
    try {
        base::ReplacingFile file(destination);
        check(false, what + " is refused");
    } catch (const Refused&) {
    } catch (const std::exception& error) {
        check(false, what + " is refused as no file to replace, not: " + error.what());
    }
}

void checkRefusals(const fs::path& folder) {
    const fs::path sub = folder / utf8Path(u8"子 文件夹");
    fs::create_directory(sub);
    checkRefused<base::NotAFileToReplace>(sub, "a folder");
    check(fs::is_directory(sub), "a folder refused is left as it was");
    for (const char8_t* device : {u8"NUL", u8"con.dat", u8"COM1", u8"Lpt2 .txt"})
        checkRefused<base::NotAFileToReplace>(folder / utf8Path(device),
                                              "the device name " + fs::path(device).string());
    checkRefused<base::NotAFileToReplace>(fs::path(L"\\\\.\\NUL"), "the device path \\\\.\\NUL");
    check(namesIn(folder) == std::set<fs::path>{utf8Path(u8"名字 库.dat"), sub.filename()},
          "the refusals leave no file behind");
}

// The program's other part: starts a replacement of out and is ended by the system before it
// commits, as by the task manager.
[[noreturn]] void leaveUnfinished(const fs::path& out) {
    base::ReplacingFile file(out);
    const std::vector<std::uint8_t> bytes(4096, 0xCD);
    file.write(bytes);
    ::TerminateProcess(::GetCurrentProcess(), 3);
    std::abort();
}

fs::path ownFile() {
    std::wstring path(32768, L'\0');
    const DWORD length =
        ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    return fs::path(path);
}

void checkEndedBeforeCommit(const fs::path& folder) {
    const fs::path out = folder / utf8Path(u8"结束 前.dat");
    std::wstring command =
        L"\"" + ownFile().wstring() + L"\" --leave-unfinished \"" + out.wstring() + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process)) {
        check(false, "the part that is ended starts");
        return;
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(process.hProcess, &code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    check(code == 3, "the part that is ended is ended by the system");
    check(!fs::exists(out), "an output whose replacement was ended is not made");
    check(std::none_of(fs::directory_iterator(folder), fs::directory_iterator(),
                       [](const fs::directory_entry& entry) {
                           return entry.path().filename().u8string().starts_with(u8"结束 前");
                       }),
          "a replacement ended before its commit leaves no temporary file");
}

// By the system's word: the standard library's status calls know no Windows link here.
bool isLink(const fs::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// A link is written through to its file and stays a link, where this system lets the user make
// one (Windows asks for developer mode or a privilege; Wine makes none).
void checkLinkWrittenThrough(const fs::path& folder) {
    const fs::path target = folder / utf8Path(u8"名字 库.dat");
    const fs::path link = folder / utf8Path(u8"链接 库.dat");
    // Wine 8 says it made the link and makes nothing.
    if (!::CreateSymbolicLinkW(link.c_str(), target.c_str(),
                               SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
        !isLink(link)) {
        std::printf("not checked: a link written through, as this system makes no link here\n");
        return;
    }
    jet::writeDatabaseFile(link, tables("Carl"), kSettings);
    check(isLink(link), "a link written through stays a link");
    check(fileBytes(target) == jet::writeDatabase(tables("Carl"), kSettings),
          "a link written through gives its file the new bytes");
    fs::remove(link);
}

void checkNamedWhileWritten(const fs::path& folder) {
    const fs::path out = folder / utf8Path(u8"名字 库.dat");
    base::ReplacingFile file(out, base::ReplacingFile::Temporary::Named);
    const auto names = namesIn(folder);
    check(std::count_if(names.begin(), names.end(),
                        [](const fs::path& name) {
                            return name.u8string().starts_with(u8"名字 库.dat.");
                        }) == 1,
          "a named temporary file stands beside its output");
}

void checkLoadedLibrary() {
    const auto kernel = base::LoadedLibrary::load("kernel32.dll");
    check(kernel.has_value(), "the system's kernel32.dll loads");
    if (kernel) {
        const auto processId = reinterpret_cast<decltype(&::GetCurrentProcessId)>(
            kernel->function("GetCurrentProcessId"));
        check(processId != nullptr && processId() == ::GetCurrentProcessId(),
              "a function of a loaded library is found and called");
        check(kernel->function("EnameNoSuchFunction") == nullptr,
              "a function the library lacks is nothing");
    }
    check(!base::LoadedLibrary::load("ename-no-such-library.dll"), "a missing library is nothing");

    // The planted DLL is a good one, found by its whole path, but not from the current folder.
    const fs::path planted(ENAME_PLANTED_FOLDER);
    const fs::path before = fs::current_path();
    fs::current_path(planted);
    check(!base::LoadedLibrary::load("ename_planted.dll"),
          "a library is not looked for in the current folder");
    fs::current_path(before);
    const auto whole = base::LoadedLibrary::load(utf8Of(planted / "ename_planted.dll").c_str());
    check(whole && whole->function("enamePlantedLibrary") != nullptr,
          "the planted library loads by its whole path");
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--leave-unfinished") {
        int count = 0;
        wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
        leaveUnfinished(fs::path(arguments[2]));
    }
    const fs::path folder =
        fs::temp_directory_path() / utf8Path(u8"起英文名 检查 层") / fs::path(base::randomPart());
    try {
        fs::create_directories(folder);
        checkWrittenAndReadBack(folder);
        checkRefusals(folder);
        checkLinkWrittenThrough(folder);
        checkNamedWhileWritten(folder);
        checkEndedBeforeCommit(folder);
        checkLoadedLibrary();
    } catch (const std::exception& error) {
        check(false, std::string("no step fails: ") + error.what());
    }
    std::error_code ignored;
    fs::remove_all(folder.parent_path(), ignored);
    if (failures == 0)
        std::printf("base and jet: every check holds\n");
    return failures == 0 ? 0 : 1;
}
