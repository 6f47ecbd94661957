#pragma once

// Where a submit writes its lines: the window's result list, or anything else that keeps
// lines in order.

#include <QString>

namespace ename::picker {

class LineList {
public:
    virtual ~LineList() = default;
    virtual void clear() = 0;
    virtual void append(const QString& line) = 0;
};

} // namespace ename::picker
