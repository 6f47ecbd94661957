#include "app/error_text.h"

namespace ename::app {

namespace {

constexpr char16_t kFullStop = u'.';

} // namespace

QString errorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > kFullStop)
        return message + kFullStop;
    return message;
}

QString startupFailureText(const QString& className, const QString& moduleFileName,
                           std::uintptr_t offset, const QString& message) {
    const bool addFullStop = !message.isEmpty() && message.back() != kFullStop;
    return QStringLiteral("Exception %1 in module %2 at %3.\r\n%4%5\r\n")
        .arg(className, moduleFileName,
             QStringLiteral("%1").arg(static_cast<quint32>(offset), 8, 16, QChar(u'0')).toUpper(),
             message, addFullStop ? QStringLiteral(".") : QString());
}

} // namespace ename::app
