#include "submit_driver.h"

#include "TADOConnection.h"
#include "TADOQuery.h"
#include "connection_string.h"
#include "exceptions.h"
#include "stored_password.h"

namespace ename::fuzz {

namespace {

// Reads one table; adds the provider's message when it refused.
void readTable(TADOConnection& connection, const QString& table, SubmitResult& result) try {
    TADOQuery query;
    query.setConnection(&connection);
    query.SQL().Clear();
    // Brackets take any name a damaged catalog may hold, except one with ']'.
    query.SQL().Add(QStringLiteral("select * from [%1];").arg(table));
    query.Open();
    const auto columns = static_cast<int>(query.FieldNames().size());
    do {
        for (int c = 0; c < columns; ++c)
            (void)query.FieldTextAt(c);
    } while (query.MoveBy(1) == 1);
    query.Close();
} catch (const EOleException& e) {
    result.outcome = SubmitOutcome::Refused;
    result.errors.append(e.message());
}

} // namespace

SubmitResult submitEveryTable(const QString& databaseFile) {
    SubmitResult result;
    try {
        TADOConnection connection;
        connection.setLoginPrompt(false);
        connection.setConnectionString(
            databaseDescription(databaseFile, storedPassword(databaseFile)));
        connection.Open();
        // Each table on its own: one that is refused must not hide what reading the next does.
        for (const QString& table : connection.GetTableNames())
            readTable(connection, table, result);
    } catch (const EOleException& e) {
        result.outcome = SubmitOutcome::Refused;
        result.errors.append(e.message());
    }
    return result;
}

} // namespace ename::fuzz
