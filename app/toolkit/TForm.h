#pragma once

// The base of the program's windows, standing in for the platform's form: the creation event
// after the whole layout has been read, and the close procedure with its close action.

#include <QWidget>
#include <functional>

namespace ename::app {

enum TCloseAction { caNone, caHide, caFree, caMinimize };

class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(QWidget* parent = nullptr);

    // Both run through the handler boundary.
    std::function<void(QObject* Sender)> OnCreate;
    std::function<void(QObject* Sender, TCloseAction& Action)> OnClose;

protected:
    // Ends the reading of the layout: the labels take the size of their captions, then
    // OnCreate runs.
    void loaded();

    // Every close request runs the whole procedure: OnClose with caHide, then, unless the
    // handler answered caNone, the end of the application when this is its main window, or
    // the action's own effect otherwise. The window stays on screen until the application
    // has left its event loop.
    void closeEvent(QCloseEvent* event) override;
};

} // namespace ename::app
