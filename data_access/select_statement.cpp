#include "select_statement.h"

#include "exceptions.h"

#include <QRegularExpression>

namespace ename {

namespace {

constexpr std::int32_t kSyntaxError = static_cast<std::int32_t>(0x80040E14u);

} // namespace

QString tableOfSelectAll(const QString& commandText) {
    // A name is letters, digits and underscores, or anything but ']' in brackets.
    static const QRegularExpression statement(
        QStringLiteral(
            R"(^\s*select\s+\*\s+from\s+(?:([A-Za-z_][A-Za-z0-9_]*)|\[([^\]]+)\])\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = statement.match(commandText);
    if (!match.hasMatch())
        throw EOleException(QStringLiteral("SQL 语句无效：只支持“select * from 表名”"),
                            kSyntaxError, QStringLiteral("ename Jet"));
    return match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
}

} // namespace ename
