#include "picker/name_picker.h"

#include "data_access/TADOQuery.h"

#include <vector>

namespace ename::picker {

QString tableForGender(const QString& genderText) {
    // The second picked gender, 女, is the female one.
    return genderText == pickedGenders().at(1) ? QStringLiteral("enamef")
                                               : QStringLiteral("enamem");
}

QString statementForGender(const QString& genderText) {
    return QStringLiteral("select * from %1;").arg(tableForGender(genderText));
}

const QStringList& pickedGenders() {
    static const QStringList genders{QStringLiteral("男"), QStringLiteral("女")};
    return genders;
}

const std::vector<PickedLine>& pickedLines() {
    static const std::vector<PickedLine> lines{
        {QStringLiteral("name"), QString()},
        {QStringLiteral("language"), QStringLiteral("起源：")},
        {QStringLiteral("mean"), QStringLiteral("解释：")},
    };
    return lines;
}

const QStringList& pickedColumns() {
    static const QStringList columns = [] {
        QStringList names;
        for (const PickedLine& line : pickedLines())
            names.append(line.column);
        return names;
    }();
    return columns;
}

void submitNames(data_access::TADOQuery& query, RandomSource& random, const QString& genderText,
                 LineList& lines) {
    lines.clear();
    query.SQL().Clear();
    query.SQL().Add(statementForGender(genderText));
    query.Open();
    // The columns' places in the result, looked up once: at the first pick, after its draw, where
    // a missing column has always failed.
    std::vector<int> places;
    for (int pick = 0; pick < kPicksPerSubmit; ++pick) {
        query.MoveBy(static_cast<int>(drawMove(random)));
        if (places.empty())
            for (const PickedLine& line : pickedLines())
                places.push_back(query.FieldIndex(line.column));
        // Every read comes first, so that a failed read appends nothing of this pick.
        QStringList shown;
        shown.reserve(static_cast<qsizetype>(pickedLines().size()));
        for (std::size_t i = 0; i < pickedLines().size(); ++i)
            shown.append(pickedLines()[i].prefix + query.FieldTextAt(places[i]));
        for (const QString& line : shown)
            lines.append(line);
    }
    query.Close();
}

} // namespace ename::picker
