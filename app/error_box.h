#pragma once

// The message box in which every failure of a handler ends: the message with the full-stop
// rule, the application title as caption, OK only, the error icon, modal to the whole program.

#include <QMessageBox>
#include <QString>
#include <functional>

namespace ename::app {

// Everything that decides how a message box looks and behaves, so that tests can see it
// without a real modal loop.
struct MessageBoxRequest {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    Qt::WindowModality modality = Qt::ApplicationModal;
};

class ErrorBox {
public:
    // Shows the error box for message and returns when the user has closed it; the window
    // that was active and the control that had the focus get them back.
    static void show(const QString& message);

    // Shows any box of the program's own through the current presenter.
    static void present(const MessageBoxRequest& request);

    // Replaces the real modal box (for example by a recorder in tests); an empty presenter
    // brings the real one back. Returns the presenter that was installed.
    using Presenter = std::function<void(const MessageBoxRequest&)>;
    static Presenter setPresenter(Presenter presenter);

    // The real box: ends a mouse capture and closes open pop-ups first, as a modal box that
    // takes over the input must, then runs the box's own modal loop.
    static void presentModally(const MessageBoxRequest& request);
};

} // namespace ename::app
