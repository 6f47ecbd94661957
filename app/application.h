#pragma once

// The application object: the title the desktop shows, the program's icon, the main window
// and its life from creation to the exit clean-up, and the last-resort catch for exceptions
// that reach the event loop.

#include "app/startup_failure.h"

#include <QApplication>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace ename::app {

class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);
    ~Application() override;

    static Application* instance();

    // From the program file's name; also the application name the desktop shows.
    const QString& title() const { return title_; }

    // Makes a window of class Form, owned by the application, and points reference at it;
    // the first one made becomes the main window. A failure while it is being made shows the
    // start-up failure box and returns false: the program then ends with exit code 1.
    template <class Form> bool createForm(Form*& reference);

    QWidget* mainForm() const { return forms_.empty() ? nullptr : forms_.front().form.get(); }

    // Shows the main window at its stored place, runs the event loop and then the exit
    // clean-up: the windows are hidden and freed with their components, the last made first.
    // Returns the exit code.
    int run();

    // Ends the event loop with exit code 0 once the events being handled are done.
    void terminate();

    bool notify(QObject* receiver, QEvent* event) override;

private:
    template <class Form> static std::unique_ptr<QWidget> constructForm() {
        return std::make_unique<Form>();
    }
    void freeForms();

    struct OwnedForm {
        std::unique_ptr<QWidget> form;
        std::function<void()> forgetReference;
    };
    QString title_;
    std::vector<OwnedForm> forms_;
};

template <class Form> bool Application::createForm(Form*& reference) {
    std::unique_ptr<QWidget> (*const construct)() = &constructForm<Form>;
    try {
        std::unique_ptr<QWidget> form = construct();
        reference = static_cast<Form*>(form.get());
        forms_.push_back({std::move(form), [&reference] { reference = nullptr; }});
        return true;
    } catch (...) {
        StartupFailure::showCurrentException(reinterpret_cast<const void*>(construct));
        return false;
    }
}

} // namespace ename::app
