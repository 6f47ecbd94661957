#include "app/application.h"

#include "app/application_title.h"
#include "app/handler_boundary.h"
#include "app/program_file.h"
#include "app/window_placement.h"

#include <QFont>
#include <QIcon>

namespace ename::app {

namespace {

// "MS Sans Serif" is what the window's layout asks for; where it is missing, these stand in,
// the CJK families for the Chinese captions.
const QStringList kWindowFontStandIns = {
    QStringLiteral("Microsoft Sans Serif"), QStringLiteral("WenQuanYi Micro Hei"),
    QStringLiteral("Noto Sans CJK SC"),     QStringLiteral("Source Han Sans SC"),
    QStringLiteral("Droid Sans Fallback"),
};

} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv), title_(applicationTitle(programFileName())) {
    setApplicationName(title_);
    // Ties the windows to the installed ename.desktop where the desktop asks the program
    // itself (Wayland's app id, portals) instead of matching StartupWMClass.
    setDesktopFileName(QStringLiteral("ename"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/ename.ico")));
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), kWindowFontStandIns);
    // The application ends when its main window closes (TForm), not when the last window is
    // hidden, and not at the end of the desktop session either.
    setQuitOnLastWindowClosed(false);
}

Application::~Application() {
    freeForms();
}

Application* Application::instance() {
    return qobject_cast<Application*>(QCoreApplication::instance());
}

int Application::run() {
    QWidget* form = mainForm();
    if (!form)
        return 0;
    const QRect outer = form->property("outerGeometry").toRect();
    if (outer.isValid())
        WindowPlacement::show(*form, outer);
    else
        form->show();
    const int exitCode = exec();
    for (const OwnedForm& owned : forms_)
        owned.form->hide();
    freeForms();
    return exitCode;
}

void Application::freeForms() {
    while (!forms_.empty()) {
        OwnedForm last = std::move(forms_.back());
        forms_.pop_back();
        last.form.reset();
        last.forgetReference();
    }
}

void Application::terminate() {
    exit(0);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showCurrentException();
        return false;
    }
}

} // namespace ename::app
