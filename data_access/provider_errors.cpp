#include "provider_errors.h"

#include "exceptions.h"

namespace ename {

void failInProvider(const QString& message, std::int32_t code) {
    throw EOleException(message, code, QStringLiteral("ename Jet"));
}

void failDamagedFile(const QString& path) {
    failInProvider(QStringLiteral("“%1”不是有效的数据库文件").arg(path));
}

} // namespace ename
