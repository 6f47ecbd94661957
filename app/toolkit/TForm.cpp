#include "app/toolkit/TForm.h"

#include "app/application.h"
#include "app/handler_boundary.h"

#include <QCloseEvent>
#include <QLabel>

namespace ename::app {

TForm::TForm(QWidget* parent) : QWidget(parent) {}

void TForm::loaded() {
    for (QLabel* label : findChildren<QLabel*>())
        label->adjustSize();
    if (OnCreate)
        runHandler([this] { OnCreate(this); });
}

void TForm::closeEvent(QCloseEvent* event) {
    event->ignore();
    TCloseAction action = caHide;
    if (OnClose)
        runHandler([this, &action] { OnClose(this, action); });
    if (action == caNone)
        return;
    Application* application = Application::instance();
    if (application && application->mainForm() == this) {
        application->terminate();
        return;
    }
    switch (action) {
    case caHide:
    case caFree: // whoever made the window owns it and frees it
        hide();
        break;
    case caMinimize:
        showMinimized();
        break;
    case caNone:
        break;
    }
}

} // namespace ename::app
