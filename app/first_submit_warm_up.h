#pragma once

// Makes the window's first submit as quick as a later one: once the result list has first
// been drawn, and only while the event loop has nothing else to do, it draws off screen, a
// small part at a time, what the first lines will need that nothing has needed before (the
// list's characters in the list's font, a vertical scroll bar in the list's style). The list,
// the connection and everything on screen stay as they are; a submit that comes first simply
// does that work itself, as it would without this.

#include "app/glyph_warm_up.h"

#include <QObject>
#include <QTimer>

class QListWidget;

namespace ename::app {

class FirstSubmitWarmUp : public QObject {
    Q_OBJECT

public:
    explicit FirstSubmitWarmUp(QListWidget& list);

    bool finished() const { return finished_; }

signals:
    void warmedUp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drawNextPart();
    void drawScrollBar();

    QListWidget& list_;
    GlyphWarmUp glyphs_;
    QTimer idle_;
    bool scrollBarDrawn_ = false;
    bool finished_ = false;
};

} // namespace ename::app
