#pragma once

// Connection descriptions: "key=value;key=value", read by the usual OLE DB rules.

#include <QMap>
#include <QString>
#include <string_view>

namespace ename::data_access {

// The provider the program's components name, as the window's stored layout spells it; a
// description names it in lower case, and the provider takes it in any case.
QString jetProviderName();

// Keys come back in lower case; a value may be quoted with ' or " (the quote doubled inside)
// and keeps its blanks inside the quotes. A later pair with the same key wins.
QMap<QString, QString> parseConnectionString(const QString& description);

// The program folder of programFile: everything up to and including its last '/'.
QString programFolder(const QString& programFile);

// A description of the Jet database at dataSource, protected by password; values that hold
// ';' or a quote are quoted so that they keep their meaning.
QString databaseDescription(const QString& dataSource, std::string_view password);

// The description the program connects with: the database config/ename.dat in the program
// folder, protected by password. When the folder holds ';' or a quote the data source is
// quoted so that it still means that folder.
QString nameDatabaseDescription(const QString& programFile, std::string_view password);

} // namespace ename::data_access
