#pragma once

// The result list as the place where a submit writes its lines.

#include "line_list.h"

class QListWidget;

namespace ename {

class ListBoxLines : public LineList {
public:
    explicit ListBoxLines(QListWidget& list) : list_(list) {}

    void clear() override;
    void append(const QString& line) override;

private:
    QListWidget& list_;
};

} // namespace ename
