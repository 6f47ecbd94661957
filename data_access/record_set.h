#pragma once

// A query's whole result, held on the program's side (a client-side cursor). A NULL value is
// held as the empty text, which is how the program reads it.

#include <QString>
#include <QStringList>
#include <vector>

namespace ename {

struct RecordSet {
    QStringList fieldNames; // in the table's column order
    std::vector<std::vector<QString>> rows;
};

} // namespace ename
