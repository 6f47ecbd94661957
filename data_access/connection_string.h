#pragma once

// The connection description: which provider, which database file and its password, kept as
// data from where it is made to the provider's password check. The components show it as the
// "key=value;key=value" text ADO takes, made here and nowhere else.

#include "data_access/database_password.h"

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace ename::data_access {

// The provider the program's components name, as the window's stored layout spells it; the
// text names it in lower case, and the provider takes it in any case.
inline constexpr QStringView kJetProvider = u"Microsoft.Jet.OLEDB.4.0";

// The keys of the connection text, as it writes them.
inline constexpr QStringView kProviderKey = u"provider";
inline constexpr QStringView kUserPasswordKey = u"password";
inline constexpr QStringView kUserIdKey = u"user id";
inline constexpr QStringView kDataSourceKey = u"data source";
inline constexpr QStringView kPersistSecurityInfoKey = u"persist security info";
inline constexpr QStringView kDatabasePasswordKey = u"jet oledb:database password";

struct ConnectionDescription {
    QString provider = kJetProvider.toString();
    // The database file, an absolute path: a relative one would be found from the working
    // folder, which names no particular database, so the provider refuses it.
    QString dataSource;
    // The database password as the build's setting or enamedb's password file gives it, UTF-8;
    // the provider turns it into the header's UTF-16 once, when it compares the two.
    std::string password;
};

// The description as the components' ConnectionString shows it, the provider's name in lower
// case; a value that holds ';', a quote or blanks at its ends is quoted so that it keeps its
// meaning when the text is read by the usual OLE DB rules.
QString connectionString(const ConnectionDescription& description);

// The program folder of programFile: everything up to and including its last '/'.
QString programFolder(const QString& programFile);

// The Jet database at dataSource, protected by password.
ConnectionDescription databaseDescription(const QString& dataSource, std::string_view password);

// The description the program connects with: the database config/ename.dat in the program
// folder, protected by the build's password setting unless the caller has another.
ConnectionDescription nameDatabaseDescription(const QString& programFile,
                                              std::string_view password = buildDatabasePassword());

} // namespace ename::data_access
