#include "error_box_recorder.h"

namespace ename::test {

ErrorBoxRecorder::ErrorBoxRecorder()
    : previous_(ErrorBox::setPresenter(
          [this](const MessageBoxRequest& request) { boxes_.push_back(request); })) {}

ErrorBoxRecorder::~ErrorBoxRecorder() {
    ErrorBox::setPresenter(std::move(previous_));
}

} // namespace ename::test
