#pragma once

// The file a ReplacingFile writes, made in the folder of the file it is to replace. Where the
// file system can, it is made without a name (O_TMPFILE) and given one only once it is whole,
// just before it is renamed over the old file: until then the folder shows nothing of it, so
// that nothing is left behind whatever ends the process, SIGKILL and a crash of the machine too.
// Elsewhere (a file system without unnamed files, or no /proc to name one through) it has its
// name from the start, and whatever ends the process early must remove it. POSIX only: a part of
// the replacing file there (replacing_file_posix.cpp).

#include "base/file_descriptor.h"
#include "base/temporary_kind.h"

#include <string>
#include <string_view>
#include <sys/types.h>

namespace base {

class TemporaryFile {
public:
    using Kind = TemporaryKind;

    // folder: a descriptor of the folder, which the caller keeps open while this lives.
    // Throws std::system_error.
    TemporaryFile(int folder, std::string_view replacedName, Kind kind);
    // Removes the name it has, unless it was renamed; and only while that name is still this
    // file's.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int get() const { return file_.get(); }
    // The name it has, or the one it is to have once linked.
    const std::string& name() const { return name_; }
    bool hasName() const { return linked_; }
    dev_t device() const { return device_; }
    ino_t inode() const { return inode_; }

    // Gives an unnamed file its name (another one, should that name have been taken meanwhile);
    // nothing for a named one. Throws std::system_error.
    void link();
    // For a file just written: close's own error may be the first news of a failed write.
    int close() { return file_.close(); }
    // Its name is the replaced file's now: nothing to remove.
    void renamed() { linked_ = false; }

private:
    std::string nextName() const;

    int folder_;
    std::string replacedName_;
    long nameMax_;
    std::string name_;
    FileDescriptor file_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    bool linked_ = false;
};

} // namespace base
