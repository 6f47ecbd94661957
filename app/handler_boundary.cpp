#include "app/handler_boundary.h"

#include "app/error_box.h"
#include "data_access/exceptions.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <new>
#include <typeinfo>

namespace ename::app {

void runHandler(const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (...) {
        showCurrentException();
    }
}

void showCurrentException() noexcept {
    try {
        ErrorBox::show(exceptionMessage(std::current_exception()));
    } catch (...) {
        // The box itself failed (no memory left, say): there is nowhere left to show it, and
        // the event loop must go on.
    }
}

QString exceptionMessage(const std::exception_ptr& exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const data_access::Exception& ours) {
        return ours.message();
    } catch (const std::bad_alloc&) {
        return QStringLiteral("内存不足");
    } catch (const std::exception& standard) {
        return QString::fromUtf8(standard.what());
    } catch (...) {
        return QStringLiteral("Unknown exception");
    }
}

QString currentExceptionClassName() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type)
        return QStringLiteral("Exception");
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
    QString name = QString::fromUtf8(status == 0 && demangled ? demangled.get() : type->name());
    const qsizetype qualifierEnd = name.lastIndexOf(QStringLiteral("::"));
    if (qualifierEnd >= 0 && !name.contains(u'<'))
        name = name.mid(qualifierEnd + 2);
    return name;
}

} // namespace ename::app
