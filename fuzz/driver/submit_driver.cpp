#include "fuzz/driver/submit_driver.h"

#include "data_access/TADOConnection.h"
#include "data_access/TADOQuery.h"
#include "data_access/connection_string.h"
#include "data_access/exceptions.h"
#include "fuzz/driver/stored_password.h"

namespace ename::fuzz {

namespace {

// Reads one table; adds the provider's message when it refused.
void readTable(data_access::TADOConnection& connection, const QString& table,
               SubmitResult& result) try {
    data_access::TADOQuery query;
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
} catch (const data_access::EOleException& e) {
    result.outcome = SubmitOutcome::Refused;
    result.errors.append(e.message());
}

} // namespace

SubmitResult submitEveryTable(const QString& databaseFile) {
    SubmitResult result;
    try {
        data_access::TADOConnection connection;
        connection.setLoginPrompt(false);
        connection.setConnectionString(
            data_access::databaseDescription(databaseFile, storedPassword(databaseFile)));
        connection.Open();
        // Each table on its own: one that is refused must not hide what reading the next does.
        for (const QString& table : connection.GetTableNames())
            readTable(connection, table, result);
    } catch (const data_access::EOleException& e) {
        result.outcome = SubmitOutcome::Refused;
        result.errors.append(e.message());
    }
    return result;
}

} // namespace ename::fuzz
