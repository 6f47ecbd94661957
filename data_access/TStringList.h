#pragma once

// A list of text lines that tells its owner before every change, as the query's SQL does.

#include <QString>
#include <QStringList>
#include <functional>

namespace ename::data_access {

class TStringList {
public:
    // Called before a change is made; clearing an empty list is no change.
    std::function<void()> OnChanging;
    // Called after the change.
    std::function<void()> OnChange;

    void Clear();
    void Add(const QString& line);
    // The lines, each followed by CR LF.
    QString Text() const;

private:
    QStringList lines_;
};

} // namespace ename::data_access
