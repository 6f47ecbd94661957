#include "app/error_box.h"

#include "app/application_title.h"
#include "app/error_text.h"
#include "app/message_box.h"
#include "app/program_file.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace ename::app {

namespace {

ErrorBox::Presenter& currentPresenter() {
    static ErrorBox::Presenter presenter;
    return presenter;
}

// Whatever was capturing the mouse or showing a pop-up would otherwise keep the input that the
// box needs.
void cancelMouseModes() {
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (!popup->close())
            break;
    }
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
}

} // namespace

void ErrorBox::show(const QString& message) {
    MessageBoxRequest request;
    request.caption = applicationTitle(programFileName());
    request.text = errorBoxText(message);
    request.icon = QMessageBox::Critical;
    request.buttons = QMessageBox::Ok;
    request.modality = Qt::ApplicationModal;
    present(request);
}

void ErrorBox::present(const MessageBoxRequest& request) {
    // A copy, so that a presenter may replace itself while it runs.
    const Presenter presenter = currentPresenter();
    if (presenter)
        presenter(request);
    else
        presentModally(request);
}

ErrorBox::Presenter ErrorBox::setPresenter(Presenter presenter) {
    return std::exchange(currentPresenter(), std::move(presenter));
}

void ErrorBox::presentModally(const MessageBoxRequest& request) {
    cancelMouseModes();
    const QPointer<QWidget> activeWindow = QApplication::activeWindow();
    const QPointer<QWidget> focusWidget = QApplication::focusWidget();

    // Parented to the active window so that it opens over it, on its screen; held through a
    // guard because freeing that window would free the box with it.
    const QPointer<QMessageBox> box = new MessageBox(request.icon, request.caption, request.text,
                                                     request.buttons, activeWindow.data());
    box->setWindowModality(request.modality);
    box->exec();
    delete box.data();

    if (activeWindow) {
        activeWindow->activateWindow();
        if (focusWidget && focusWidget->window() == activeWindow)
            focusWidget->setFocus(Qt::ActiveWindowFocusReason);
    }
}

} // namespace ename::app
