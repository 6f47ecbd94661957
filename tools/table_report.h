#pragma once

// What the program will make of one of its name tables in a database: found through the same
// components, statements and column lookup as the program, and the walk's reach over its rows.

#include "data_access/TADOQuery.h"
#include "picker/walk_reach.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace enamedb {

struct TableReport {
    QString table;
    // Why the table could not be opened (the provider's message); empty when it opened.
    QString openFailure;
    QStringList missingColumns; // of the columns the picker reads, in its order
    std::size_t rows = 0;
    ename::picker::WalkReach reach;
    QString firstNeverShownName; // the name in the first row that is never shown
    QStringList firstSubmitNames;

    bool usable() const { return openFailure.isEmpty() && missingColumns.isEmpty(); }
    // Rows that are never shown, or a last row that comes up in more than one submit in 100.
    bool wastesRows() const;
};

// The report on the table that genderText reads, through query (on an open or a closed
// connection). Throws what the connection throws for a file it cannot open at all.
TableReport reportTable(ename::data_access::TADOQuery& query, const QString& genderText);

// Above this share of submits ending on the last row, users see it again and again.
inline constexpr double kTolerableLastRowShare = 0.01;

} // namespace enamedb
