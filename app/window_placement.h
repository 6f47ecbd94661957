#pragma once

// Puts a top-level window at its stored place with its stored outer size, frame included.
// The frame's size is known only once the window manager has framed the window, so the
// client size is corrected then; where nothing draws a frame, the window's own rectangle is
// the stored one. A frame that claims more of the stored size than the window's controls can
// spare (one whose extents count its shadow, as weston's frame of an X11 window does) never
// makes the client smaller than the controls need: the window is drawn whole and never opens
// with scroll bars, larger than stored by its extents, though what is seen of it without the
// shadow may be a little smaller than stored (on weston 14, 341 x 450 for 348 x 465). A
// compositor that names no frame (weston 10) gets the stored size as the client's.

#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

namespace ename::app {

class WindowPlacement : public QObject {
    Q_OBJECT

public:
    static void show(QWidget& window, const QRect& outer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowPlacement(QWidget& window, const QRect& outer);
    // True once the frame was known and the window has been fitted to it.
    bool fitToFrame();

    QWidget& window_;
    QRect outer_;
    // What the controls need: the least size of the client area a scroller shows, if any.
    QSize smallestClient_;
};

} // namespace ename::app
