#include "app/toolkit/list_box_lines.h"

#include <QListWidget>
#include <QScrollBar>

namespace ename::app {

void ListBoxLines::clear() {
    list_.clear();
    // The view lays out its rows later, so its scroll position would outlive the clear and the
    // next lines would open where the old ones were scrolled to. An emptied list starts again
    // at its top with no row current or selected.
    list_.setCurrentRow(-1);
    list_.verticalScrollBar()->setValue(0);
}

void ListBoxLines::append(const QString& line) {
    list_.addItem(line);
}

} // namespace ename::app
