#include "data_access/select_statement.h"

#include "data_access/exceptions.h"

#include <QRegularExpression>

namespace ename::data_access {

namespace {

constexpr std::int32_t kSyntaxError = static_cast<std::int32_t>(0x80040E14u);

} // namespace

namespace {

const QRegularExpression& selectAllStatement() {
    // A name is letters, digits and underscores, or anything but ']' in brackets.
    static const QRegularExpression statement(
        QStringLiteral(
            R"(^\s*select\s+\*\s+from\s+(?:([A-Za-z_][A-Za-z0-9_]*)|\[([^\]]+)\])\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    return statement;
}

} // namespace

void prepareSelectStatements() {
    // A pattern is compiled at its first match, which would otherwise be the first click's.
    selectAllStatement().optimize();
}

QString tableOfSelectAll(const QString& commandText) {
    const auto match = selectAllStatement().match(commandText);
    if (!match.hasMatch())
        throw EOleException(QStringLiteral("SQL 语句无效：只支持“select * from 表名”"),
                            kSyntaxError, QStringLiteral("ename Jet"));
    return match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
}

} // namespace ename::data_access
