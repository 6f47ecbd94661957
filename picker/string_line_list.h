#pragma once

// Lines kept in memory, in order: for whatever shows a submit's lines without a window.

#include "picker/line_list.h"

#include <QStringList>

namespace ename::picker {

class StringLineList : public LineList {
public:
    void clear() override { lines.clear(); }
    void append(const QString& line) override { lines.append(line); }

    QStringList lines;
};

} // namespace ename::picker
