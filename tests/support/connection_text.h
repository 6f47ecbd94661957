#pragma once

// The connection text read back by the usual OLE DB rules, as ADO reads it: what a test holds
// the components' ConnectionString to, the program itself never reading its own text.

#include <QMap>
#include <QString>

namespace ename::test {

// Keys come back in lower case; a value may be quoted with ' or " (the quote doubled inside)
// and keeps its blanks inside the quotes. A later pair with the same key wins.
QMap<QString, QString> parseConnectionString(const QString& description);

} // namespace ename::test
