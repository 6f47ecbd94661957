#pragma once

// The box for a failure while the main window is being made: the program cannot start, so
// it shows "Application Error" with where the failure arose and then ends with exit code 1.

#include "app/error_box.h"

#include <exception>

namespace ename::app {

class StartupFailure {
public:
    // The box for the exception being handled (call inside a catch block), raised by the code
    // at failingCode.
    static MessageBoxRequest requestForCurrentException(const void* failingCode);

    // Shows that box and returns when the user has closed it.
    static void showCurrentException(const void* failingCode) noexcept;
};

} // namespace ename::app
