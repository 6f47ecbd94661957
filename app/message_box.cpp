#include "app/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QIcon>

namespace ename::app {

namespace {

// A dialog's frame with its caption, window menu and close button, named one by one so that no
// platform's default for dialogs adds a minimise or maximise button.
constexpr Qt::WindowFlags kFrame = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// Title bars carry the window's icon and up to three buttons, each about a bar's height square,
// and pad the caption on both sides; window managers that ignore our hints keep their
// minimise and maximise buttons, so room is made for those too.
constexpr int kTitleBarSquares = 7;

} // namespace

MessageBox::MessageBox(Icon icon, const QString& caption, const QString& text,
                       StandardButtons buttons, QWidget* parent)
    : QMessageBox(icon, caption, text, buttons, parent, kFrame) {
    // Some styles put a standard icon on dialog buttons (a green arrow on OK); the platform's
    // box has plain buttons.
    for (QAbstractButton* button : this->buttons())
        button->setIcon(QIcon());
}

int MessageBox::minimumWidthForCaption(const QString& caption) {
    // Window managers draw captions in a bold face of about the program's title-bar font.
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    const int titleBarHeight = metrics.height() + 6;
    return metrics.horizontalAdvance(caption) + kTitleBarSquares * titleBarHeight;
}

bool MessageBox::event(QEvent* event) {
    const bool handled = QMessageBox::event(event);
    // QMessageBox fixes its size again whenever its layout changes, from its text and buttons
    // alone.
    if (event->type() == QEvent::LayoutRequest)
        widenForCaption();
    return handled;
}

void MessageBox::showEvent(QShowEvent* event) {
    QMessageBox::showEvent(event);
    // Before the window is mapped, so that the window manager sees the final size at once.
    widenForCaption();
}

void MessageBox::widenForCaption() {
    const int width = minimumWidthForCaption(windowTitle());
    if (this->width() < width)
        setFixedWidth(width);
}

} // namespace ename::app
