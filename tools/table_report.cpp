#include "table_report.h"

#include "TADOConnection.h"
#include "exceptions.h"
#include "name_picker.h"
#include "string_line_list.h"

namespace enamedb {

namespace {

std::size_t countRows(ename::TADOQuery& query) {
    if (query.Eof())
        return 0;
    std::size_t rows = 1;
    while (query.MoveBy(1) == 1)
        ++rows;
    return rows;
}

QString nameAtRow(ename::TADOQuery& query, std::size_t row) {
    query.Close();
    query.Open();
    for (std::size_t moved = 0; moved < row; ++moved)
        query.MoveBy(1);
    return query.FieldText(ename::pickedColumns().front());
}

} // namespace

bool TableReport::wastesRows() const {
    return reach.neverShown > 0 || reach.lastRowShare() > kTolerableLastRowShare;
}

TableReport reportTable(ename::TADOQuery& query, const QString& genderText) {
    TableReport report;
    report.table = ename::tableForGender(genderText);
    query.SQL().Clear();
    query.SQL().Add(ename::statementForGender(genderText));
    try {
        query.Open();
    } catch (const ename::EOleException& failure) {
        // A file that cannot be opened is no fact about this table.
        if (!query.Connection() || !query.Connection()->Connected())
            throw;
        report.openFailure = failure.message();
        return report;
    }
    for (const QString& column : ename::pickedColumns()) {
        try {
            query.FieldText(column);
        } catch (const ename::EDatabaseError&) {
            report.missingColumns.append(column);
        }
    }
    report.rows = countRows(query);
    report.reach = ename::walkReach(report.rows);
    if (!report.usable()) {
        query.Close();
        return report;
    }
    if (report.reach.firstNeverShown)
        report.firstNeverShownName = nameAtRow(query, *report.reach.firstNeverShown);
    ename::RandomSource random;
    ename::StringLineList lines;
    ename::submitNames(query, random, genderText, lines);
    // Every pick is three lines, its name first.
    for (qsizetype line = 0; line < lines.lines.size(); line += 3)
        report.firstSubmitNames.append(lines.lines[line]);
    return report;
}

} // namespace enamedb
