#include "name_picker.h"

#include "TADOQuery.h"

namespace ename {

QString statementForGender(const QString& genderText) {
    return genderText == QStringLiteral("女") ? QStringLiteral("select * from enamef;")
                                              : QStringLiteral("select * from enamem;");
}

void submitNames(TADOQuery& query, RandomSource& random, const QString& genderText,
                 LineList& lines) {
    lines.clear();
    query.SQL().Clear();
    query.SQL().Add(statementForGender(genderText));
    query.Open();
    for (int pick = 0; pick < kPicksPerSubmit; ++pick) {
        query.MoveBy(static_cast<int>(drawMove(random)));
        // All three reads come first, so that a missing column appends nothing of this pick.
        const QString name = query.FieldText(QStringLiteral("name"));
        const QString language = query.FieldText(QStringLiteral("language"));
        const QString meaning = query.FieldText(QStringLiteral("mean"));
        lines.append(name);
        lines.append(QStringLiteral("起源：") + language);
        lines.append(QStringLiteral("解释：") + meaning);
    }
    query.Close();
}

} // namespace ename
