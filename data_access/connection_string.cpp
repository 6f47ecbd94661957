#include "data_access/connection_string.h"

#include "data_access/utf8_text.h"

namespace ename::data_access {

namespace {

QString quoteValue(const QString& value) {
    if (!value.contains(u';') && !value.contains(u'\'') && !value.contains(u'"') &&
        value.trimmed() == value)
        return value;
    const QChar quote = value.contains(u'"') && !value.contains(u'\'') ? u'\'' : u'"';
    QString quoted = value;
    quoted.replace(quote, QString(2, quote));
    return quote + quoted + quote;
}

void appendPair(QString& text, QStringView key, const QString& value) {
    if (!text.isEmpty())
        text += u';';
    text += key;
    text += u'=';
    text += value;
}

} // namespace

QString connectionString(const ConnectionDescription& description) {
    QString text;
    appendPair(text, kProviderKey, description.provider.toLower());
    // The engine's own user account, admin without a password; the database password is the
    // file's, below.
    appendPair(text, kUserPasswordKey, QStringLiteral("''"));
    appendPair(text, kUserIdKey, QStringLiteral("admin"));
    appendPair(text, kDataSourceKey, quoteValue(description.dataSource));
    appendPair(text, kPersistSecurityInfoKey, QStringLiteral("true"));
    appendPair(text, kDatabasePasswordKey, quoteValue(textFromUtf8(description.password)));
    return text;
}

QString programFolder(const QString& programFile) {
    const qsizetype slash = programFile.lastIndexOf(u'/');
    return programFile.left(slash + 1);
}

ConnectionDescription databaseDescription(const QString& dataSource, std::string_view password) {
    return {.dataSource = dataSource, .password = std::string(password)};
}

ConnectionDescription nameDatabaseDescription(const QString& programFile,
                                              std::string_view password) {
    return databaseDescription(programFolder(programFile) + QStringLiteral("./config/ename.dat"),
                               password);
}

} // namespace ename::data_access
