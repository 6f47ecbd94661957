#include "app/first_submit_warm_up.h"

#include <QEvent>
#include <QImage>
#include <QListWidget>
#include <QScrollBar>

namespace ename::app {

FirstSubmitWarmUp::FirstSubmitWarmUp(QListWidget& list)
    : QObject(&list), list_(list), glyphs_(list.font(), GlyphWarmUp::listCharacters()) {
    // A zero interval runs once the events waiting have been handled, so that a click
    // always comes before the next part.
    idle_.setInterval(0);
    connect(&idle_, &QTimer::timeout, this, &FirstSubmitWarmUp::drawNextPart);
    list_.viewport()->installEventFilter(this);
}

bool FirstSubmitWarmUp::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && !idle_.isActive() && !finished_) {
        // After the first paint the window is on screen; the filter is not needed again.
        watched->removeEventFilter(this);
        idle_.start();
    }
    return false;
}

void FirstSubmitWarmUp::drawNextPart() {
    if (!scrollBarDrawn_) {
        drawScrollBar();
        return;
    }
    if (glyphs_.drawNext())
        return;
    idle_.stop();
    finished_ = true;
    emit warmedUp();
}

void FirstSubmitWarmUp::drawScrollBar() {
    // The first lines of a submit outgrow the list, so its scroll bar is first drawn with
    // them: the style's first drawing of one (and the painter's first threads) is done here,
    // on a scroll bar of the list's height that is never shown.
    QScrollBar bar(Qt::Vertical);
    bar.setRange(0, 1);
    bar.resize(bar.sizeHint().width(), list_.height());
    QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
    bar.render(&image);
    scrollBarDrawn_ = true;
}

} // namespace ename::app
