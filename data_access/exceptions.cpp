#include "data_access/exceptions.h"

namespace ename::data_access {

Exception::Exception(QString message)
    : message_(std::move(message)), utf8_(message_.toStdString()) {}

EOleException::EOleException(QString description, std::int32_t errorCode, QString source)
    : Exception(messageFor(description, errorCode)), source_(std::move(source)),
      description_(std::move(description)) {}

QString EOleException::messageFor(const QString& description, std::int32_t errorCode) {
    qsizetype end = description.size();
    while (end > 0) {
        const QChar c = description.at(end - 1);
        if (c.unicode() > u' ' && c != u'.')
            break;
        --end;
    }
    if (end == 0)
        return QStringLiteral("OLE error %1")
            .arg(static_cast<std::uint32_t>(errorCode), 8, 16, QLatin1Char('0'));
    return description.left(end);
}

EDatabaseError EDatabaseError::fieldNotFound(const QString& componentName,
                                             const QString& fieldName) {
    return EDatabaseError(QStringLiteral("%1: %2").arg(
        componentName, QStringLiteral("Field '%1' not found").arg(fieldName)));
}

} // namespace ename::data_access
