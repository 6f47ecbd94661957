#pragma once

// Records the boxes the program would show, in place of the real modal ones, for as long as
// it lives.

#include "app/error_box.h"

#include <vector>

namespace ename::test {

class ErrorBoxRecorder {
public:
    ErrorBoxRecorder();
    ~ErrorBoxRecorder();
    ErrorBoxRecorder(const ErrorBoxRecorder&) = delete;
    ErrorBoxRecorder& operator=(const ErrorBoxRecorder&) = delete;

    const std::vector<app::MessageBoxRequest>& boxes() const { return boxes_; }
    void clear() { boxes_.clear(); }

private:
    std::vector<app::MessageBoxRequest> boxes_;
    app::ErrorBox::Presenter previous_;
};

} // namespace ename::test
