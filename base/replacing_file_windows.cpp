// The replacing file on Windows, with wide-character paths throughout. A link (a symbolic link or
// another reparse point) is written through to the file it ends at, found by the system
// (GetFinalPathNameByHandleW); a device, a pipe, a folder or a device name such as NUL is
// refused. The temporary file's deletion is pending from its creation until commit, so that the
// system removes it whatever ends the process, as an unnamed file on Linux.
//
// What Windows has no equivalent of, and so is not done here: the rule for links in shared
// sticky folders (Windows lets only privileged users make symbolic links, and a folder's
// permissions say who may plant one); a link that leads nowhere is refused rather than made,
// since Windows gives no portable way to read where it leads; a folder cannot be synced, so the
// rename of a new file is made durable with MOVEFILE_WRITE_THROUGH and a replacement
// (ReplaceFileW, which keeps the old file's permissions, owner and attributes where the user may
// set them) by flushing the file under its new name; the temporary file has the folder's
// inherited permissions from the start, there being no umask to narrow them.

#include "base/replacing_file.h"

#include "base/quoted_input.h"
#include "base/temporary_name.h"
#include "base/windows_device_name.h"
#include "base/windows_handle.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>
#include <windows.h>

namespace base {

namespace {

// Names tried before giving up: a random part is taken by chance almost never.
constexpr int kNamesTried = 100;
// NTFS takes 255 UTF-16 units a name; a name's UTF-8 is never shorter than its UTF-16 count, so
// a name cut to 255 UTF-8 bytes always fits.
constexpr std::size_t kNameMax = 255;
// The most bytes one WriteFile is given.
constexpr std::size_t kMaxWrite = std::size_t{1} << 30;

std::string utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path fromUtf8(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string shown(const std::filesystem::path& path) {
    return shownInput(utf8(path));
}

[[noreturn]] void throwError(DWORD error, const std::string& what) {
    throw std::system_error(static_cast<int>(error), std::system_category(), what);
}

[[noreturn]] void throwLastError(const std::string& what) {
    throwError(::GetLastError(), what);
}

// What is at path, its last link followed or not, open only to look at it.
WindowsHandle openToLook(const std::filesystem::path& path, bool followLink) {
    return WindowsHandle(::CreateFileW(
        path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr));
}

bool missing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND;
}

// What stands open in handle, when it is not a regular file or a link; nullptr for those.
const char* otherKind(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info) {
    switch (::GetFileType(handle)) {
    case FILE_TYPE_DISK:
        break;
    case FILE_TYPE_CHAR:
        return "a character device";
    case FILE_TYPE_PIPE:
        return "a pipe";
    default:
        return "not a regular file";
    }
    if (!::GetFileInformationByHandle(handle, &info))
        return "not a regular file";
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return "a folder";
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0)
        return "a device";
    return nullptr;
}

[[noreturn]] void refuse(const std::string& where, const char* kind) {
    throw NotAFileToReplace(where + ": is " + std::string(kind) +
                            ", not a regular file to replace; it was left as it was");
}

std::filesystem::path finalPath(HANDLE handle, const std::string& where) {
    std::vector<wchar_t> buffer(MAX_PATH);
    while (true) {
        const DWORD length =
            ::GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()),
                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0)
            throwLastError("cannot follow the link " + where);
        if (length < buffer.size())
            return std::filesystem::path(std::wstring(buffer.data(), length));
        buffer.resize(length + 1);
    }
}

struct Replaced {
    std::filesystem::path path;
    bool throughLinks = false;
};

// The file to replace: the destination, or where its links end. Refuses what is not a regular
// file, nor nothing.
Replaced resolve(const std::filesystem::path& destination, const std::string& where) {
    if (namesWindowsDevice(utf8(destination)))
        refuse(where, "a device name");
    const WindowsHandle itself = openToLook(destination, false);
    if (!itself.isOpen()) {
        const DWORD error = ::GetLastError();
        if (missing(error))
            return {destination, false};
        throwError(error, "cannot look at " + where);
    }
    BY_HANDLE_FILE_INFORMATION info = {};
    if (const char* kind = otherKind(itself.get(), info))
        refuse(where, kind);
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return {destination, false};
    const WindowsHandle target = openToLook(destination, true);
    if (!target.isOpen())
        refuse(where, "a link to nothing that can be opened");
    if (const char* kind = otherKind(target.get(), info))
        refuse(where + " (a link)", kind);
    const std::filesystem::path path = finalPath(target.get(), where);
    if (namesWindowsDevice(utf8(path.filename())))
        refuse(where + " (a link)", "a device name");
    return {path, true};
}

// Whether a regular file stands at path now; throws NotAFileToReplace for anything else.
bool standsAsFile(const std::filesystem::path& path, const std::string& where) {
    const WindowsHandle itself = openToLook(path, false);
    if (!itself.isOpen()) {
        const DWORD error = ::GetLastError();
        if (missing(error))
            return false;
        throwError(error, "cannot look at " + where);
    }
    BY_HANDLE_FILE_INFORMATION info = {};
    if (const char* kind = otherKind(itself.get(), info))
        refuse(where, kind);
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        refuse(where, "a link");
    return true;
}

bool setDeletion(HANDLE file, bool deleted) {
    FILE_DISPOSITION_INFO disposition = {static_cast<BOOLEAN>(deleted ? TRUE : FALSE)};
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                        sizeof disposition) != 0;
}

} // namespace

class ReplacingFile::Platform {
public:
    Platform(std::filesystem::path destination, Temporary temporary);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    Entry entry() const {
        return {-1, temporaryName_.c_str(), replacedName_.c_str(), device_, index_};
    }
    void write(std::span<const std::uint8_t> bytes);
    void commit();

private:
    std::string shownDestination() const;
    void removeTemporary();

    std::filesystem::path destination_; // as given, for messages
    Replaced replaced_;
    std::string replacedName_;  // UTF-8, for the entry
    std::string temporaryName_; // UTF-8, in the replaced file's folder
    std::filesystem::path temporary_;
    WindowsHandle file_;
    bool deletionPending_ = false;
    bool renamed_ = false;
    std::uint64_t device_ = 0; // the volume's serial number
    std::uint64_t index_ = 0;  // the file's index on it
};

ReplacingFile::Platform::Platform(std::filesystem::path destination, Temporary temporary)
    : destination_(std::move(destination)), replaced_(resolve(destination_, shown(destination_))) {
    replacedName_ = utf8(replaced_.path.filename());
    const std::filesystem::path folder = replaced_.path.parent_path();
    const std::string where = "cannot create a temporary file beside " + shown(replaced_.path);
    for (int tried = 0; !file_.isOpen(); ++tried) {
        temporaryName_ = temporaryName(replacedName_, kNameMax, randomPart());
        temporary_ = folder / fromUtf8(temporaryName_);
        // Shared for reading only: no one renames or removes it while it is open.
        file_ =
            WindowsHandle(::CreateFileW(temporary_.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file_.isOpen())
            break;
        const DWORD error = ::GetLastError();
        if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) ||
            tried + 1 == kNamesTried)
            throwError(error, where);
    }
    if (temporary == Temporary::UnnamedWherePossible)
        deletionPending_ = setDeletion(file_.get(), true);
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!::GetFileInformationByHandle(file_.get(), &info))
        throwLastError("cannot look at the temporary file");
    device_ = info.dwVolumeSerialNumber;
    index_ = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
}

ReplacingFile::Platform::~Platform() {
    removeTemporary();
}

void ReplacingFile::Platform::removeTemporary() {
    if (renamed_)
        return;
    if (file_.isOpen()) {
        // Removed by its handle, so that it is this file whatever now bears its name.
        if (!deletionPending_)
            setDeletion(file_.get(), true);
        file_.close();
        return;
    }
    // Closed for the rename that failed: removed only while its name is still this file's.
    const WindowsHandle again(::CreateFileW(temporary_.c_str(), DELETE | FILE_READ_ATTRIBUTES, 0,
                                            nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                            nullptr));
    BY_HANDLE_FILE_INFORMATION info = {};
    if (again.isOpen() && ::GetFileInformationByHandle(again.get(), &info) &&
        info.dwVolumeSerialNumber == device_ &&
        ((std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow) == index_)
        setDeletion(again.get(), true);
}

std::string ReplacingFile::Platform::shownDestination() const {
    std::string where = shown(destination_);
    if (replaced_.throughLinks)
        where += " (a link to " + shown(replaced_.path) + ")";
    return where;
}

void ReplacingFile::Platform::write(std::span<const std::uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const auto part = static_cast<DWORD>(std::min(bytes.size() - written, kMaxWrite));
        DWORD done = 0;
        if (!::WriteFile(file_.get(), bytes.data() + written, part, &done, nullptr))
            throwLastError("cannot write " + shownDestination());
        written += done;
    }
}

void ReplacingFile::Platform::commit() {
    const std::string where = shownDestination();
    // Looked at again: what stood there when we began may have been swapped meanwhile.
    const bool existed = standsAsFile(replaced_.path, where);
    if (!::FlushFileBuffers(file_.get()) || (deletionPending_ && !setDeletion(file_.get(), false)))
        throwLastError("cannot finish " + where);
    deletionPending_ = false;
    if (!file_.close())
        throwLastError("cannot close " + where);
    if (existed) {
        if (!::ReplaceFileW(replaced_.path.c_str(), temporary_.c_str(), nullptr,
                            REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS,
                            nullptr, nullptr))
            throwLastError("cannot rename a temporary file to " + where);
        renamed_ = true;
        // Without this a crash soon after could bring back the old file.
        const WindowsHandle replaced(::CreateFileW(replaced_.path.c_str(), GENERIC_WRITE,
                                                   FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                   FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!replaced.isOpen() || !::FlushFileBuffers(replaced.get()))
            throwLastError("cannot sync " + where);
        return;
    }
    if (!::MoveFileExW(temporary_.c_str(), replaced_.path.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        throwLastError("cannot rename a temporary file to " + where);
    renamed_ = true;
}

ReplacingFile::ReplacingFile(std::filesystem::path destination, Temporary temporary)
    : platform_(std::make_unique<Platform>(std::move(destination), temporary)) {}

ReplacingFile::~ReplacingFile() = default;

ReplacingFile::Entry ReplacingFile::entry() const {
    return platform_->entry();
}

void ReplacingFile::write(std::span<const std::uint8_t> bytes) {
    platform_->write(bytes);
}

void ReplacingFile::commit() {
    platform_->commit();
}

} // namespace base
