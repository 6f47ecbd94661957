#include "app/window_placement.h"

#include <QEvent>
#include <QScrollArea>
#include <QWidget>

namespace ename::app {

namespace {

QSize controlsSize(const QWidget& window) {
    const auto* scroller = window.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    return scroller && scroller->widget() ? scroller->widget()->minimumSize() : QSize();
}

} // namespace

WindowPlacement::WindowPlacement(QWidget& window, const QRect& outer)
    : QObject(&window), window_(window), outer_(outer), smallestClient_(controlsSize(window)) {}

void WindowPlacement::show(QWidget& window, const QRect& outer) {
    // For a top-level window, move() places the frame's corner and resize() sizes the client
    // area.
    window.move(outer.topLeft());
    window.resize(outer.size());
    window.installEventFilter(new WindowPlacement(window, outer));
    window.show();
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::WindowActivate:
        if (watched == &window_ && fitToFrame()) {
            window_.removeEventFilter(this);
            deleteLater();
        }
        break;
    default:
        break;
    }
    return false;
}

bool WindowPlacement::fitToFrame() {
    const QSize frameExtra = window_.frameGeometry().size() - window_.geometry().size();
    if (frameExtra.width() <= 0 && frameExtra.height() <= 0)
        return false;
    window_.resize((outer_.size() - frameExtra).expandedTo(smallestClient_));
    window_.move(outer_.topLeft());
    return true;
}

} // namespace ename::app
