#include "app/startup_failure.h"

#include "app/error_text.h"
#include "app/handler_boundary.h"
#include "app/program_file.h"

#include <QFileInfo>
#include <dlfcn.h>

namespace ename::app {

namespace {

struct CodeLocation {
    QString moduleFileName;
    std::uintptr_t offset = 0;
};

CodeLocation locate(const void* code) {
    CodeLocation location;
    Dl_info info{};
    if (::dladdr(code, &info) != 0) {
        if (info.dli_fname)
            location.moduleFileName = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).fileName();
        location.offset = reinterpret_cast<std::uintptr_t>(code) -
                          reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    }
    if (location.moduleFileName.isEmpty())
        location.moduleFileName = programFileName();
    return location;
}

} // namespace

MessageBoxRequest StartupFailure::requestForCurrentException(const void* failingCode) {
    const CodeLocation location = locate(failingCode);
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
