// The error box on the offscreen platform: what a handler or the event loop throws, shown;
// the box modal over the main window, giving the input back; and its buttons and width.

#include "app/Unit1.h"
#include "app/application.h"
#include "app/application_title.h"
#include "app/handler_boundary.h"
#include "data_access/exceptions.h"
#include "tests/app/error_box_recorder.h"
#include "tests/app/shown_window.h"

#include <QMessageBox>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <optional>

using ename::test::ErrorBoxRecorder;
using ename::test::focused;
using ename::test::ShownWindow;

namespace {

// The style of desktops whose dialog buttons carry standard icons (an arrow on OK).
class ButtonIconStyle : public QProxyStyle {
public:
    ButtonIconStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Replaces the application's style for as long as it lives.
class StyleGuard {
public:
    explicit StyleGuard(QStyle* style) : previous_(QApplication::style()->name()) {
        QApplication::setStyle(style);
    }
    ~StyleGuard() { QApplication::setStyle(previous_); }
    StyleGuard(const StyleGuard&) = delete;
    StyleGuard& operator=(const StyleGuard&) = delete;

private:
    QString previous_;
};

class ThrowingObject : public QObject {
public:
    explicit ThrowingObject(std::function<void()> thrower) : thrower_(std::move(thrower)) {}
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User)
            thrower_();
        return QObject::event(event);
    }

private:
    std::function<void()> thrower_;
};

// A message box as it stood on screen, and what the rest of the application was doing then.
struct ShownBox {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons standardButtons;
    int buttons = 0;
    bool plainButtons = false; // no button carries an icon
    Qt::WindowModality modality = Qt::NonModal;
    int width = 0; // of its frame
    Qt::WindowFlags flags;
    bool mouseReleased = false; // no widget held the mouse
    bool popupClosed = false;   // no popup was open
};

// Runs show, which shows a message box modally, and presses the box's OK once it is on screen,
// so that show returns; nothing when no box came within two seconds.
std::optional<ShownBox> boxShownBy(const std::function<void()>& show) {
    std::optional<ShownBox> seen;
    QObject polling; // its timers end with it
    int attempts = 0;
    std::function<void()> look = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            if (++attempts < 200)
                QTimer::singleShot(10, &polling, look);
            return;
        }
        ShownBox& shown = seen.emplace();
        shown.title = box->windowTitle();
        shown.text = box->text();
        shown.icon = box->icon();
        shown.standardButtons = box->standardButtons();
        shown.buttons = int(box->buttons().size());
        shown.plainButtons = std::ranges::all_of(
            box->buttons(), [](const QAbstractButton* button) { return button->icon().isNull(); });
        shown.modality = box->windowModality();
        shown.width = box->frameGeometry().width();
        shown.flags = box->windowFlags();
        shown.mouseReleased = QWidget::mouseGrabber() == nullptr;
        shown.popupClosed = QApplication::activePopupWidget() == nullptr;
        box->button(QMessageBox::Ok)->click();
    };
    QTimer::singleShot(0, &polling, look);
    show();
    return seen;
}

} // namespace

class MainWindowErrorBoxTest : public QObject {
    Q_OBJECT

private slots:
    void showsWhateverAHandlerThrows_data();
    void showsWhateverAHandlerThrows();
    void catchesWhatReachesTheEventLoop();
    void errorBoxIsModalAndGivesTheInputBack();
    void boxesHavePlainButtonsAndRoomForTheirCaption_data();
    void boxesHavePlainButtonsAndRoomForTheirCaption();
};

void MainWindowErrorBoxTest::showsWhateverAHandlerThrows_data() {
    QTest::addColumn<std::function<void()>>("thrower");
    QTest::addColumn<QString>("text");
    QTest::newRow("question mark") << std::function<void()>([] {
        throw ename::data_access::Exception(QStringLiteral("Which file?"));
    }) << "Which file?.";
    QTest::newRow("exclamation mark") << std::function<void()>([] {
        throw ename::data_access::Exception(QStringLiteral("Stop!"));
    }) << "Stop!";
    QTest::newRow("full stop") << std::function<void()>([] {
        throw ename::data_access::EOleException(QStringLiteral("Done."), 1, {});
    }) << "Done.";
    QTest::newRow("Chinese character") << std::function<void()>([] {
        throw ename::data_access::Exception(QStringLiteral("找不到文件"));
    }) << "找不到文件.";
    QTest::newRow("standard exception")
        << std::function<void()>([] { throw std::runtime_error("bad_alloc-ish"); })
        << "bad_alloc-ish.";
    QTest::newRow("out of memory")
        << std::function<void()>([] { throw std::bad_alloc(); }) << "内存不足.";
    QTest::newRow("out of memory in a container")
        << std::function<void()>([] { throw std::bad_array_new_length(); }) << "内存不足.";
    QTest::newRow("not an exception class")
        << std::function<void()>([] { throw 42; }) << "Unknown exception.";
}

void MainWindowErrorBoxTest::showsWhateverAHandlerThrows() {
    QFETCH(std::function<void()>, thrower);
    QFETCH(QString, text);
    ErrorBoxRecorder boxes;
    bool after = false;
    ename::app::runHandler([&] {
        thrower();
        after = true;
    });
    QVERIFY(!after);
    QCOMPARE(boxes.boxes().size(), size_t(1));
    QCOMPARE(boxes.boxes().front().text, text);
    QCOMPARE(boxes.boxes().front().caption,
             ename::app::applicationTitle(QCoreApplication::applicationFilePath()));
}

void MainWindowErrorBoxTest::catchesWhatReachesTheEventLoop() {
    ErrorBoxRecorder boxes;
    ThrowingObject object(
        [] { throw ename::data_access::Exception(QStringLiteral("from an event")); });
    QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&object);
    QCOMPARE(boxes.boxes().size(), size_t(1));
    QCOMPARE(boxes.boxes().front().text, QStringLiteral("from an event."));
}

void MainWindowErrorBoxTest::errorBoxIsModalAndGivesTheInputBack() {
    ShownWindow window;
    TForm1& form = *window.form;
    QVERIFY(window.activate());
    form.Button1->setFocus(Qt::TabFocusReason);
    form.ListBox1->grabMouse();
    form.ComboBox1->showPopup();
    QVERIFY(QApplication::activePopupWidget());

    const auto seen = boxShownBy([&] {
        QTest::keyClick(form.Button1, Qt::Key_Space); // the database is missing
    });
    QVERIFY(seen);
    QCOMPARE(seen->title, ename::app::applicationTitle(QCoreApplication::applicationFilePath()));
    QVERIFY(!seen->text.isEmpty());
    QCOMPARE(seen->icon, QMessageBox::Critical);
    QCOMPARE(seen->standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen->modality, Qt::ApplicationModal);
    QVERIFY(seen->mouseReleased);
    QVERIFY(seen->popupClosed);

    // Back to the window, with the focus where it was, taking input again.
    QTRY_COMPARE(QApplication::activeWindow(), &form);
    QCOMPARE(focused(), form.Button1);
    QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focused(), form.Edit2);
    QTest::keyClicks(focused(), "wish");
    QCOMPARE(form.Edit2->text(), QStringLiteral("wish"));
    window.folder.writeDatabase(ename::test::maleAndFemaleTables(500));
    form.Button1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(window.lines(), window.folder.pickedLines(QStringLiteral("男"), 1));
}

void MainWindowErrorBoxTest::boxesHavePlainButtonsAndRoomForTheirCaption_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::newRow("error box, short message")
        << ename::app::applicationTitle(QCoreApplication::applicationFilePath()) << "密码无效.";
    QTest::newRow("error box, one character") << "ename"
                                              << ".";
    QTest::newRow("start-up failure box")
        << "Application Error"
        << "Exception EOleException in module ename at 00001000.\r\n";
}

void MainWindowErrorBoxTest::boxesHavePlainButtonsAndRoomForTheirCaption() {
    QFETCH(QString, caption);
    QFETCH(QString, text);
    const StyleGuard style(new ButtonIconStyle);
    ename::app::MessageBoxRequest request;
    request.caption = caption;
    request.text = text;
    request.icon = QMessageBox::Critical;
    request.buttons = QMessageBox::Ok;

    const auto seen = boxShownBy([&] { ename::app::ErrorBox::presentModally(request); });
    QVERIFY(seen);
    QCOMPARE(seen->title, caption);
    QCOMPARE(seen->text, text);
    QCOMPARE(seen->icon, QMessageBox::Critical);
    QCOMPARE(seen->buttons, 1);
    QVERIFY(seen->plainButtons);
    // Whatever the text, the title bar has room for the caption in bold, the icon and three
    // buttons of a usual title bar (under openbox its icon and buttons take 115 pixels).
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int captionWidth = QFontMetrics(bold).horizontalAdvance(caption);
    QVERIFY2(seen->width >= captionWidth + 115,
             qPrintable(QStringLiteral("%1 < %2 + 115").arg(seen->width).arg(captionWidth)));
    // Only the close button in the frame.
    QVERIFY(seen->flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!seen->flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!seen->flags.testFlag(Qt::WindowMaximizeButtonHint));
}

int main(int argc, char** argv) {
    ename::app::Application application(argc, argv);
    MainWindowErrorBoxTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_error_box_test.moc"
