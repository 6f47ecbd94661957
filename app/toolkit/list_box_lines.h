#pragma once

// The result list as the place where a submit writes its lines.

#include "picker/line_list.h"

class QListWidget;

namespace ename::app {

class ListBoxLines : public picker::LineList {
public:
    explicit ListBoxLines(QListWidget& list) : list_(list) {}

    void clear() override;
    void append(const QString& line) override;

private:
    QListWidget& list_;
};

} // namespace ename::app
