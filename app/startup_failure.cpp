#include "app/startup_failure.h"

#include "app/code_location.h"
#include "app/error_text.h"
#include "app/handler_boundary.h"

namespace ename::app {

MessageBoxRequest StartupFailure::requestForCurrentException(const void* failingCode) {
    const CodeLocation location = locateCode(failingCode);
    MessageBoxRequest request;
    request.caption = QStringLiteral("Application Error");
    request.text = startupFailureText(currentExceptionClassName(), location.moduleFileName,
                                      location.offset, exceptionMessage(std::current_exception()));
    request.icon = QMessageBox::Critical;
    request.buttons = QMessageBox::Ok;
    request.modality = Qt::ApplicationModal;
    return request;
}

void StartupFailure::showCurrentException(const void* failingCode) noexcept {
    try {
        ErrorBox::present(requestForCurrentException(failingCode));
    } catch (...) {
        // Nothing left to show it with; the program ends with exit code 1 all the same.
    }
}

} // namespace ename::app
