#include "tests/support/connection_text.h"

namespace ename::test {

QMap<QString, QString> parseConnectionString(const QString& description) {
    QMap<QString, QString> pairs;
    qsizetype pos = 0;
    const qsizetype n = description.size();
    while (pos < n) {
        const qsizetype equals = description.indexOf(u'=', pos);
        if (equals < 0)
            break;
        const QString key = description.mid(pos, equals - pos).trimmed().toLower();
        pos = equals + 1;
        while (pos < n && description.at(pos).isSpace())
            ++pos;
        QString value;
        if (pos < n && (description.at(pos) == u'\'' || description.at(pos) == u'"')) {
            const QChar quote = description.at(pos++);
            while (pos < n) {
                if (description.at(pos) == quote) {
                    if (pos + 1 < n && description.at(pos + 1) == quote) {
                        value += quote;
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                value += description.at(pos++);
            }
            const qsizetype semicolon = description.indexOf(u';', pos);
            pos = semicolon < 0 ? n : semicolon + 1;
        } else {
            const qsizetype semicolon = description.indexOf(u';', pos);
            const qsizetype end = semicolon < 0 ? n : semicolon;
            value = description.mid(pos, end - pos).trimmed();
            pos = semicolon < 0 ? n : semicolon + 1;
        }
        if (!key.isEmpty())
            pairs.insert(key, value);
    }
    return pairs;
}

} // namespace ename::test
