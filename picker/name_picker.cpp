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

const QStringList& pickedColumns() {
    static const QStringList columns{QStringLiteral("name"), QStringLiteral("language"),
                                     QStringLiteral("mean")};
    return columns;
}

const QStringList& pickedLinePrefixes() {
    static const QStringList prefixes{QStringLiteral("起源："), QStringLiteral("解释：")};
    return prefixes;
}

void submitNames(data_access::TADOQuery& query, RandomSource& random, const QString& genderText,
                 LineList& lines) {
    lines.clear();
    query.SQL().Clear();
    query.SQL().Add(statementForGender(genderText));
    query.Open();
    const QStringList& columns = pickedColumns();
    // The columns' places in the result, looked up once: at the first pick, after its draw, where
    // a missing column has always failed.
    std::vector<int> places;
    for (int pick = 0; pick < kPicksPerSubmit; ++pick) {
        query.MoveBy(static_cast<int>(drawMove(random)));
        if (places.empty())
            for (const QString& column : columns)
                places.push_back(query.FieldIndex(column));
        // All three reads come first, so that a failed read appends nothing of this pick.
        const QString name = query.FieldTextAt(places[0]);
        const QString language = query.FieldTextAt(places[1]);
        const QString meaning = query.FieldTextAt(places[2]);
        lines.append(name);
        const QStringList& prefixes = pickedLinePrefixes();
        lines.append(prefixes[0] + language);
        lines.append(prefixes[1] + meaning);
    }
    query.Close();
}

} // namespace ename::picker
