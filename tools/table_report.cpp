#include "tools/table_report.h"

#include "data_access/TADOConnection.h"
#include "data_access/exceptions.h"
#include "picker/name_picker.h"
#include "picker/string_line_list.h"

namespace enamedb {

namespace {

std::size_t countRows(ename::data_access::TADOQuery& query) {
    if (query.Eof())
        return 0;
    std::size_t rows = 1;
    while (query.MoveBy(1) == 1)
        ++rows;
    return rows;
}

QString nameAtRow(ename::data_access::TADOQuery& query, std::size_t row) {
    query.Close();
    query.Open();
    for (std::size_t moved = 0; moved < row; ++moved)
        query.MoveBy(1);
    return query.FieldText(ename::picker::pickedColumns().front());
}

} // namespace

bool TableReport::wastesRows() const {
    return reach.neverShown > 0 || reach.lastRowShare() > kTolerableLastRowShare;
}

TableReport reportTable(ename::data_access::TADOQuery& query, const QString& genderText) {
    TableReport report;
    report.table = ename::picker::tableForGender(genderText);
    query.SQL().Clear();
    query.SQL().Add(ename::picker::statementForGender(genderText));
    try {
        query.Open();
    } catch (const ename::data_access::EOleException& failure) {
        // A file that cannot be opened is no fact about this table.
        if (!query.Connection() || !query.Connection()->Connected())
            throw;
        report.openFailure = failure.message();
        return report;
    }
    for (const QString& column : ename::picker::pickedColumns()) {
        try {
            query.FieldText(column);
        } catch (const ename::data_access::EDatabaseError&) {
            report.missingColumns.append(column);
        }
    }
    report.rows = countRows(query);
    report.reach = ename::picker::walkReach(report.rows);
    if (!report.usable()) {
        query.Close();
        return report;
    }
    if (report.reach.firstNeverShown)
        report.firstNeverShownName = nameAtRow(query, *report.reach.firstNeverShown);
    ename::picker::RandomSource random;
    ename::picker::StringLineList lines;
    ename::picker::submitNames(query, random, genderText, lines);
    // Every pick is three lines, its name first.
    for (qsizetype line = 0; line < lines.lines.size(); line += 3)
        report.firstSubmitNames.append(lines.lines[line]);
    return report;
}

} // namespace enamedb
