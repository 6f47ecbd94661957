#pragma once

// The one statement the provider runs: select * from TABLE, with an optional ';' and blanks
// or line breaks after it.

#include <QString>

namespace ename::data_access {

// Compiles what tableOfSelectAll matches with, so that a program can pay for it at its start.
void prepareSelectStatements();

// The table the statement reads; throws EOleException for any other statement.
QString tableOfSelectAll(const QString& commandText);

} // namespace ename::data_access
