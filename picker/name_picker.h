#pragma once

// One submit: the table chosen from the gender text, ten forward moves of 0 to 99 rows, and
// three lines per move: the name, "起源：" + its origin, "解释：" + its meaning.

#include "picker/line_list.h"
#include "picker/walk.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace ename::data_access {
class TADOQuery;
} // namespace ename::data_access

namespace ename::picker {

// The table a gender text reads: only the exact text 女 reads the female table.
QString tableForGender(const QString& genderText);
QString statementForGender(const QString& genderText);

// The genders whose tables the program reads, male first.
const QStringList& pickedGenders();

// One line of a pick: the column it shows, after the text it begins with.
struct PickedLine {
    QString column;
    QString prefix;
};
// The lines of every pick, in the order a submit reads their columns and writes them: the name
// alone, "起源：" before its origin, "解释：" before its meaning.
const std::vector<PickedLine>& pickedLines();
// Their columns, in that order.
const QStringList& pickedColumns();

// Fills lines from query; failures are exceptions and leave everything where they occurred:
// the lines of earlier picks stay, the draws made stay made, and a query opened stays open
// until the next submit changes its statement.
void submitNames(data_access::TADOQuery& query, RandomSource& random, const QString& genderText,
                 LineList& lines);

} // namespace ename::picker
