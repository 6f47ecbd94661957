#include "tests/app/error_box_recorder.h"

namespace ename::test {

ErrorBoxRecorder::ErrorBoxRecorder()
    : previous_(app::ErrorBox::setPresenter(
          [this](const app::MessageBoxRequest& request) { boxes_.push_back(request); })) {}

ErrorBoxRecorder::~ErrorBoxRecorder() {
    app::ErrorBox::setPresenter(std::move(previous_));
}

} // namespace ename::test
