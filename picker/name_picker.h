#pragma once

// One submit: the table chosen from the gender text, ten forward moves of 0 to 99 rows, and
// three lines per move: the name, "起源：" + its origin, "解释：" + its meaning.

#include "picker/line_list.h"
#include "picker/walk.h"

#include <QString>
#include <QStringList>

namespace ename::data_access {
class TADOQuery;
} // namespace ename::data_access

namespace ename::picker {

// The table a gender text reads: only the exact text 女 reads the female table.
QString tableForGender(const QString& genderText);
QString statementForGender(const QString& genderText);

// The genders whose tables the program reads, male first, and the columns it reads of every
// pick, in the order it reads them.
const QStringList& pickedGenders();
const QStringList& pickedColumns();
// What the second and the third line of a pick begin with: before its origin, before its meaning.
const QStringList& pickedLinePrefixes();

// Fills lines from query; failures are exceptions and leave everything where they occurred:
// the lines of earlier picks stay, the draws made stay made, and a query opened stays open
// until the next submit changes its statement.
void submitNames(data_access::TADOQuery& query, RandomSource& random, const QString& genderText,
                 LineList& lines);

} // namespace ename::picker
