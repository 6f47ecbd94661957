#pragma once

// The query component: a statement run on a connection, and a cursor over its result that
// only moves forward.

#include "data_access/TStringList.h"
#include "data_access/record_set.h"

#include <QString>
#include <functional>
#include <optional>
#include <string>

namespace ename::data_access {

class TADOConnection;

enum TCursorType { ctUnspecified, ctOpenForwardOnly, ctKeyset, ctDynamic, ctStatic };
enum TLockType { ltUnspecified, ltReadOnly, ltPessimistic, ltOptimistic, ltBatchOptimistic };

class TADOQuery {
public:
    explicit TADOQuery(QString name = QStringLiteral("ADOQuery1"));
    ~TADOQuery();
    TADOQuery(const TADOQuery&) = delete;
    TADOQuery& operator=(const TADOQuery&) = delete;

    const QString& Name() const { return name_; }

    TADOConnection* Connection() const { return connection_; }
    void setConnection(TADOConnection* connection);

    // Every change first closes the query if it is open.
    TStringList& SQL() { return sql_; }
    // The lines of SQL, each followed by CR LF.
    const QString& CommandText() const { return commandText_; }

    TCursorType CursorType() const { return ctKeyset; }
    TLockType LockType() const { return ltOptimistic; }
    int MaxRecords() const { return 0; }
    int CommandTimeout() const { return commandTimeout_; }

    bool Active() const { return result_.has_value(); }
    // Connects if needed, runs the command and stands on the first row (or on none).
    // Throws EOleException; a failed open leaves the query inactive.
    void Open();
    void Close();

    // Moves forward by n rows one at a time. Without a next row it stays on the last one and
    // sets Eof, which then holds the cursor until Close. Returns the rows moved.
    int MoveBy(int n);
    bool Eof() const { return eof_; }

    // The current row's value of the first column named so (letter case ignored), as text;
    // empty for NULL or without a current row. Throws EDatabaseError when no column has that
    // name.
    QString FieldText(const QString& fieldName) const;
    // The index of that column, for FieldTextAt: a reader of many rows looks a column up once.
    // Throws EDatabaseError when no column has that name.
    int FieldIndex(const QString& fieldName) const;

    // The result's column names as stored, and the current row's value of column i.
    QStringList FieldNames() const;
    // What each of those columns holds.
    const std::vector<FieldType>& FieldTypes() const;
    QString FieldTextAt(int index) const;
    // The same text appended to out as UTF-8, decoded straight from its stored bytes where it
    // can be: for a reader that writes every value out.
    void AppendFieldUtf8At(int index, std::string& out) const;

    std::function<void(const QString& name)> OnDestroy;

private:
    void requireActive() const;

    QString name_;
    TADOConnection* connection_ = nullptr;
    TStringList sql_;
    QString commandText_;
    int commandTimeout_ = 30;
    std::optional<RecordSet> result_;
    std::size_t row_ = 0;
    bool eof_ = false;
};

} // namespace ename::data_access
