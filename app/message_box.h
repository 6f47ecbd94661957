#pragma once

// The program's message box as the platform's own looks: a frame that offers only the close
// button, plain push buttons without icons, and at least as wide as the window manager's
// title bar needs to show the caption whole.

#include <QMessageBox>

namespace ename::app {

class MessageBox : public QMessageBox {
    Q_OBJECT

public:
    MessageBox(Icon icon, const QString& caption, const QString& text, StandardButtons buttons,
               QWidget* parent);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The narrowest the box may be for its caption under the usual title bars.
    static int minimumWidthForCaption(const QString& caption);
    void widenForCaption();
};

} // namespace ename::app
