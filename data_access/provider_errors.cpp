#include "data_access/provider_errors.h"

#include "base/quoted_input.h"
#include "data_access/exceptions.h"
#include "data_access/utf8_text.h"

namespace ename::data_access {

QString shownPath(const QString& path) {
    return textFromUtf8(base::shownInput(path.toStdString()));
}

QString shownName(const QString& name) {
    return textFromUtf8(base::shownInput(name.toStdString(), base::kQuotedChars));
}

void failInProvider(const QString& message, std::int32_t code) {
    throw EOleException(message, code, QStringLiteral("ename Jet"));
}

void failDamagedFile(const QString& path) {
    failInProvider(QStringLiteral("“%1”不是有效的数据库文件").arg(shownPath(path)));
}

void failIfPassed(const Deadline& deadline, const QString& message) {
    if (deadline.passed())
        failInProvider(message, kTimeoutExpired);
}

} // namespace ename::data_access
