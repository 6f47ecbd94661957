#pragma once

// One open Win32 handle, closed when its owner goes, so that no error path leaks it. Windows
// only, as windows.h is.

#include <utility>
#include <windows.h>

namespace base {

class WindowsHandle {
public:
    WindowsHandle() = default;
    explicit WindowsHandle(HANDLE handle) : handle_(handle) {}
    ~WindowsHandle() { reset(); }
    WindowsHandle(WindowsHandle&& other) noexcept
        : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    WindowsHandle& operator=(WindowsHandle&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
        }
        return *this;
    }
    WindowsHandle(const WindowsHandle&) = delete;
    WindowsHandle& operator=(const WindowsHandle&) = delete;

    HANDLE get() const { return handle_; }
    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }

    // For a file just written: the close's own failure may be the first news of a failed write.
    bool close() { return ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0; }

private:
    void reset() {
        if (isOpen())
            ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE));
    }

    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

} // namespace base
