#include "app/application_title.h"

namespace ename::app {

QString applicationTitle(const QString& programFile) {
    QString name = programFile.mid(programFile.lastIndexOf(u'/') + 1);
    const qsizetype fullStop = name.indexOf(u'.');
    if (fullStop >= 0)
        name.truncate(fullStop);
    if (name.isEmpty())
        return name;
    // The first character stays as it is, even when it takes two UTF-16 units.
    const qsizetype firstLength = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(firstLength) + name.mid(firstLength).toLower();
}

} // namespace ename::app
