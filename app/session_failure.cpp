#include "app/session_failure.h"

#include "app/application_title.h"
#include "app/program_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace ename::app {

namespace {

// The variables as the line names them, in each of its languages.
struct Variables {
    QString chinese;
    QString english;
};

Variables variablesNamed(const QByteArray& display, const QByteArray& waylandDisplay) {
    Variables variables;
    for (const auto& [name, value] :
         {std::pair{"DISPLAY", display}, std::pair{"WAYLAND_DISPLAY", waylandDisplay}}) {
        const QString variable = QString::fromLatin1(name);
        const QString shown = value.isEmpty()
                                  ? variable
                                  : variable + QLatin1Char('=') + QString::fromLocal8Bit(value);
        if (!variables.english.isEmpty()) {
            variables.chinese += QStringLiteral("，");
            variables.english += QStringLiteral(", ");
        }
        variables.chinese += value.isEmpty() ? shown + QStringLiteral(" 未设置") : shown;
        variables.english += value.isEmpty() ? shown + QStringLiteral(" unset") : shown;
    }
    return variables;
}

std::string lineFor(const QByteArray& display, const QByteArray& waylandDisplay) {
    const QString title = applicationTitle(programFileName());
    // One line whatever the variables hold.
    QString line = sessionFailureLine(title, display, waylandDisplay);
    for (QChar& c : line) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return (line + QLatin1Char('\n')).toStdString();
}

// Qt's word on the platform plugins it could not load, held back while the application object
// is made: where no platform starts it blames the installation (on Qt 6.5 and later a missing
// xcb-cursor0 library, which is there), and the program's line says what is wrong instead;
// where one starts it is passed on as it came.
constexpr const char* kPluginCategory = "qt.qpa.plugin";

struct HeldMessage {
    QtMsgType type;
    QString message;
};

// The handler's state: a message handler is a plain function.
std::string armedLine;
QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage> heldMessages;

void exitOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (context.category && std::strcmp(context.category, kPluginCategory) == 0)
            heldMessages.push_back({type, message});
        else if (previousHandler)
            previousHandler(type, context, message);
        return;
    }
    std::fputs(armedLine.c_str(), stderr);
    std::fflush(stderr);
    // Qt is half made and aborts once this returns; nothing of the program is left to end.
    std::_Exit(1);
}

} // namespace

QString sessionFailureLine(const QString& title, const QByteArray& display,
                           const QByteArray& waylandDisplay) {
    if (display.isEmpty() && waylandDisplay.isEmpty())
        return QStringLiteral("%1: 需要图形会话（X11 或 Wayland），但 DISPLAY 和 WAYLAND_DISPLAY "
                              "都未设置。/ %1 needs a graphical session (X11 or Wayland), but "
                              "DISPLAY and WAYLAND_DISPLAY are unset.")
            .arg(title);
    const Variables variables = variablesNamed(display, waylandDisplay);
    return QStringLiteral("%1: 无法连接图形会话（%2）。/ %1 cannot connect to a graphical "
                          "session (%3).")
        .arg(title, variables.chinese, variables.english);
}

void reportSessionFailure(const QByteArray& display, const QByteArray& waylandDisplay) {
    std::fputs(lineFor(display, waylandDisplay).c_str(), stderr);
}

SessionFailureExit::SessionFailureExit(const QByteArray& display,
                                       const QByteArray& waylandDisplay) {
    armedLine = lineFor(display, waylandDisplay);
    previousHandler = qInstallMessageHandler(exitOnFatal);
    armed_ = true;
}

void SessionFailureExit::release() {
    if (!armed_)
        return;
    armed_ = false;
    qInstallMessageHandler(previousHandler);
    const QMessageLogContext pluginContext(nullptr, 0, nullptr, kPluginCategory);
    for (const HeldMessage& held : heldMessages) {
        if (previousHandler)
            previousHandler(held.type, pluginContext, held.message);
    }
    heldMessages.clear();
    previousHandler = nullptr;
}

} // namespace ename::app
