#include "data_access/TStringList.h"

namespace ename::data_access {

void TStringList::Clear() {
    if (lines_.isEmpty())
        return;
    if (OnChanging)
        OnChanging();
    lines_.clear();
    if (OnChange)
        OnChange();
}

void TStringList::Add(const QString& line) {
    if (OnChanging)
        OnChanging();
    lines_.append(line);
    if (OnChange)
        OnChange();
}

QString TStringList::Text() const {
    QString text;
    for (const auto& line : lines_)
        text += line + QStringLiteral("\r\n");
    return text;
}

} // namespace ename::data_access
