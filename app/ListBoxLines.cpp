#include "ListBoxLines.h"

#include <QListWidget>

namespace ename {

void ListBoxLines::clear() {
    list_.clear();
}

void ListBoxLines::append(const QString& line) {
    list_.addItem(line);
}

} // namespace ename
