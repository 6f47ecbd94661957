#pragma once

// One open file descriptor, closed when its owner goes, so that no error path leaks it. A
// descriptor is the C library's on every platform (on Windows the C runtime's, over a handle);
// closing it is the platform's (file_descriptor_posix.cpp, file_descriptor_windows.cpp).

#include <utility>

namespace base {

// Closes fd; 0, or -1 with errno set.
int closeDescriptor(int fd);

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }

    // For a file just written: close's own error may be the first news of a failed write.
    int close() { return closeDescriptor(std::exchange(fd_, -1)); }

private:
    void reset() {
        if (fd_ >= 0)
            closeDescriptor(std::exchange(fd_, -1));
    }

    int fd_ = -1;
};

} // namespace base
