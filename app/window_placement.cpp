#include "window_placement.h"

#include <QEvent>
#include <QWidget>

namespace ename {

WindowPlacement::WindowPlacement(QWidget& window, const QRect& outer)
    : QObject(&window), window_(window), outer_(outer) {}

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
    window_.resize(outer_.size() - frameExtra);
    window_.move(outer_.topLeft());
    return true;
}

} // namespace ename
