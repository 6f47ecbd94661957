#pragma once

// The boundary between the event loop and the program's handlers: whatever a handler throws
// ends that handler where it stands and is shown in the error box; the loop goes on. Nothing
// is ever thrown into Qt's own code.

#include <QObject>
#include <QString>
#include <exception>
#include <functional>

namespace ename::app {

void runHandler(const std::function<void()>& handler) noexcept;

// Shows the exception being handled (call inside a catch block) in the error box.
void showCurrentException() noexcept;

// What the user reads for an exception: message() of ours, what() of a standard one.
QString exceptionMessage(const std::exception_ptr& exception);

// The exception's class name without its namespace ("EOleException"), from the type being
// handled (call inside a catch block).
QString currentExceptionClassName();

// A callable for connect() that runs sender's handler method of target through the boundary,
// e.g. connect(Button1, &QPushButton::clicked, this, handler(this, &TForm1::Button1Click,
// Button1)).
template <class Target, class Sender>
auto handler(Target* target, void (Target::*method)(QObject*), Sender* sender) {
    return [target, method, sender] { runHandler([&] { (target->*method)(sender); }); };
}

} // namespace ename::app
