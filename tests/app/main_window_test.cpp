// The main window on the offscreen platform: its start-up state and layout, the keyboard, the
// result list's look, submits against real databases made by our writer, and the error box.

#include "error_box_recorder.h"
#include "name_database_fixture.h"

#include <QAccessible>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>
#include <QProxyStyle>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <Unit1.h>
#include <algorithm>
#include <application.h>
#include <application_title.h>
#include <connection_string.h>
#include <database_password.h>
#include <error_text.h>
#include <exceptions.h>
#include <fstream>
#include <handler_boundary.h>
#include <memory>
#include <sys/resource.h>
#include <window_placement.h>

using ename::test::ErrorBoxRecorder;
using ename::test::ProgramFolder;

namespace {

// A shown, active main window whose database is a folder of the test's own.
struct ShownWindow {
    ProgramFolder folder;
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>();

    ShownWindow() {
        form->ADOConnection1->setConnectionString(folder.description());
        ename::WindowPlacement::show(*form, form->property("outerGeometry").toRect());
    }
    bool activate() {
        form->activateWindow();
        return QTest::qWaitForWindowActive(form.get());
    }
    QStringList lines() const {
        QStringList shown;
        for (int row = 0; row < form->ListBox1->count(); ++row)
            shown.append(form->ListBox1->item(row)->text());
        return shown;
    }
    void submit() { QTest::mouseClick(form->Button1, Qt::LeftButton); }
};

// Keys whose text is outside ASCII, as an input method delivers them.
void typeText(QWidget* target, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

QWidget* focused() {
    return QApplication::focusWidget();
}

QString shownText(const QWidget* control) {
    if (const auto* button = qobject_cast<const QPushButton*>(control))
        return button->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (const auto* list = qobject_cast<const QListWidget*>(control))
        return list->count() == 0 ? QString() : list->item(0)->text();
    return {};
}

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

// The address space the process has mapped, in bytes: what a limit on it is counted against.
std::size_t mappedBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoull(line.substr(7)) * 1024;
    return 0;
}

// A soft limit on the address space, as `ulimit -v` sets one, until it goes out of scope.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(std::size_t bytes) {
        ::getrlimit(RLIMIT_AS, &saved_);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_AS, &limited);
    }
    ~AddressSpaceLimit() { ::setrlimit(RLIMIT_AS, &saved_); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

private:
    rlimit saved_{};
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

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void startsWithTheStoredLayout_data();
    void startsWithTheStoredLayout();
    void startsInTheStoredState();
    void placesTheWindowAtItsStoredPlace();
    void showsScrollBarsWhenSmallerThanItsControls();
    void usesTheStoredFontWithChineseBehindIt();
    void carriesTheIconInBothSizes();
    void namesEveryControlForScreenReaders_data();
    void namesEveryControlForScreenReaders();
    void tabsThroughTheControlsInOrder();
    void pressesTheButtonOnlyWhileItHasTheFocus_data();
    void pressesTheButtonOnlyWhileItHasTheFocus();
    void movesTheFocusWithArrowKeysOnTheButton_data();
    void movesTheFocusWithArrowKeysOnTheButton();
    void completesTheGenderFromItsItems();
    void submitShowsWhatEnamedbPicks_data();
    void submitShowsWhatEnamedbPicks();
    void cutsWideLinesWithoutAHorizontalScrollBar();
    void showsEverySubmitFromItsFirstLine_data();
    void showsEverySubmitFromItsFirstLine();
    void drawsRowsAsTheListsOwner();
    void drawsTheFocusRectangleOnAnEmptyList();
    void drawsTheFocusRectangleOnTheFocusedRow_data();
    void drawsTheFocusRectangleOnTheFocusedRow();
    void showsAMissingDatabaseAndWorksWhenItIsBack();
    void showsAMissingColumnWithAFullStop();
    void showsADamagedDatabaseAndStaysUsable();
    void submitsOrSaysSoWhenMemoryRunsOut_data();
    void submitsOrSaysSoWhenMemoryRunsOut();
    void showsWhateverAHandlerThrows_data();
    void showsWhateverAHandlerThrows();
    void catchesWhatReachesTheEventLoop();
    void errorBoxIsModalAndGivesTheInputBack();
    void boxesHavePlainButtonsAndRoomForTheirCaption_data();
    void boxesHavePlainButtonsAndRoomForTheirCaption();
};

void MainWindowTest::startsWithTheStoredLayout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("Label1") << "Label1" << QRect(32, 24, 48, 13) << "中文名：";
    QTest::newRow("Label2") << "Label2" << QRect(32, 64, 36, 13) << "性别：";
    QTest::newRow("Label3") << "Label3" << QRect(32, 104, 36, 13) << "愿望：";
    QTest::newRow("Edit1") << "Edit1" << QRect(88, 24, 225, 21) << "";
    QTest::newRow("ComboBox1") << "ComboBox1" << QRect(88, 64, 145, 21) << "男";
    QTest::newRow("Edit2") << "Edit2" << QRect(88, 104, 225, 21) << "";
    QTest::newRow("Button1") << "Button1" << QRect(112, 136, 75, 25) << "提交";
    QTest::newRow("ListBox1") << "ListBox1" << QRect(8, 168, 321, 249) << "";
}

void MainWindowTest::startsWithTheStoredLayout() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    TForm1 form;
    QWidget* control = form.findChild<QWidget*>(name);
    QVERIFY(control);
    if (auto* label = qobject_cast<QLabel*>(control)) {
        // Labels take the size of their captions from the stored corner on.
        QCOMPARE(label->pos(), geometry.topLeft());
        QCOMPARE(label->size(), label->sizeHint());
        QCOMPARE(label->text(), text);
        QVERIFY(label->text().endsWith(u'：'));
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    } else {
        QCOMPARE(control->geometry(), geometry);
        QCOMPARE(shownText(control), text);
    }
    // Anchored to the top left: a bigger or smaller window moves no control.
    form.resize(600, 700);
    QApplication::processEvents();
    QCOMPARE(control->pos(), geometry.topLeft());
    form.resize(150, 120);
    QApplication::processEvents();
    QCOMPARE(control->pos(), geometry.topLeft());
}

void MainWindowTest::startsInTheStoredState() {
    ShownWindow window;
    TForm1& form = *window.form;
    QCOMPARE(form.windowTitle(), QStringLiteral("起英文名"));
    QCOMPARE(form.ComboBox1->count(), 2);
    QCOMPARE(form.ComboBox1->itemText(0), QStringLiteral("男"));
    QCOMPARE(form.ComboBox1->itemText(1), QStringLiteral("女"));
    QCOMPARE(form.ComboBox1->currentIndex(), -1);
    QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("男"));
    QVERIFY(form.ComboBox1->isEditable());
    QVERIFY(form.Edit1->text().isEmpty());
    QVERIFY(form.Edit2->text().isEmpty());
    QCOMPARE(form.ListBox1->count(), 0);
    QVERIFY(!form.Button1->isDefault());
    // Compared, not printed: the description holds the build's password.
    QVERIFY(TForm1().ADOConnection1->ConnectionString() ==
            ename::nameDatabaseDescription(QCoreApplication::applicationFilePath(),
                                           ename::buildDatabasePassword()));
    QVERIFY(!form.ADOConnection1->LoginPrompt());
    QCOMPARE(form.ADOConnection1->Provider(), QStringLiteral("Microsoft.Jet.OLEDB.4.0"));
    QCOMPARE(form.ADOQuery1->Connection(), form.ADOConnection1.get());
    QVERIFY(!form.ADOConnection1->Connected());

    QVERIFY(window.activate());
    QCOMPARE(focused(), form.Edit1);
    QTest::keyClicks(focused(), "Li Lei");
    QCOMPARE(form.Edit1->text(), QStringLiteral("Li Lei"));
}

void MainWindowTest::placesTheWindowAtItsStoredPlace() {
    ShownWindow window;
    QVERIFY(QTest::qWaitForWindowExposed(window.form.get()));
    // The frame included, wherever the platform puts one and however wide it is.
    QTRY_COMPARE(window.form->frameGeometry(), QRect(192, 114, 348, 465));
    const QMargins frame = window.form->windowHandle()->frameMargins();
    QCOMPARE(window.form->geometry(), QRect(192, 114, 348, 465) - frame);
    QCOMPARE(window.form->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

void MainWindowTest::showsScrollBarsWhenSmallerThanItsControls() {
    ShownWindow window;
    auto* scroller = window.form->findChild<QScrollArea*>(QStringLiteral("clientScroller"));
    QVERIFY(scroller);
    QApplication::processEvents();
    QVERIFY(!scroller->horizontalScrollBar()->isVisible());
    QVERIFY(!scroller->verticalScrollBar()->isVisible());
    window.form->resize(200, 300);
    QApplication::processEvents();
    QVERIFY(scroller->horizontalScrollBar()->isVisible());
    QVERIFY(scroller->verticalScrollBar()->isVisible());
    // Scrolled to the end, the list's far corner can be reached.
    scroller->horizontalScrollBar()->setValue(scroller->horizontalScrollBar()->maximum());
    scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
    const QPoint corner =
        window.form->ListBox1->mapTo(scroller->viewport(), QPoint(window.form->ListBox1->width(),
                                                                  window.form->ListBox1->height()));
    QVERIFY(scroller->viewport()->rect().adjusted(0, 0, 1, 1).contains(corner));
    QCOMPARE(window.form->ListBox1->geometry(), QRect(8, 168, 321, 249));
}

void MainWindowTest::usesTheStoredFontWithChineseBehindIt() {
    TForm1 form;
    QCOMPARE(form.font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(form.font().pointSize(), 8);
    QCOMPARE(QFontInfo(form.font()).pixelSize(), 11);
    for (QWidget* control : std::initializer_list<QWidget*>{form.Label1, form.Edit1, form.ComboBox1,
                                                            form.Button1, form.ListBox1}) {
        QCOMPARE(control->font(), form.font());
        QVERIFY2(QFontMetrics(control->font()).inFontUcs4(U'起'),
                 qPrintable(control->objectName()));
    }
}

void MainWindowTest::carriesTheIconInBothSizes() {
    TForm1 form;
    for (const QIcon& icon : {form.windowIcon(), QApplication::windowIcon()}) {
        const QList<QSize> sizes = icon.availableSizes();
        QVERIFY(sizes.contains(QSize(16, 16)));
        QVERIFY(sizes.contains(QSize(32, 32)));
    }
    // The .ico: two images, 16 x 16 first, 8 bits per pixel, uncompressed, with a mask.
    QFile file(QStringLiteral(":/icons/ename.ico"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray ico = file.readAll();
    const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(ico.constData() + at); };
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(ico.constData() + at); };
    QCOMPARE(ico.size(), 3638);
    QCOMPARE(u16(2), quint16(1)); // an icon
    QCOMPARE(u16(4), quint16(2));
    for (int entry = 0; entry < 2; ++entry) {
        const int size = entry == 0 ? 16 : 32;
        const qsizetype dir = 6 + 16 * entry;
        QCOMPARE(int(quint8(ico[dir])), size);
        QCOMPARE(u16(dir + 6), quint16(8));
        const qsizetype image = u32(dir + 12);
        QCOMPARE(u32(image), quint32(40));     // BITMAPINFOHEADER
        QCOMPARE(u16(image + 14), quint16(8)); // bits per pixel
        QCOMPARE(u32(image + 16), quint32(0)); // BI_RGB: uncompressed
        const qsizetype maskRow = ((size + 31) / 32) * 4;
        QCOMPARE(qsizetype(u32(dir + 8)), 40 + 256 * 4 + size * size + maskRow * size);
    }
    QImageReader reader(QStringLiteral(":/icons/ename.ico"));
    QCOMPARE(reader.imageCount(), 2);
    for (const int size : {16, 32}) {
        const QImage image = reader.read();
        QCOMPARE(image.size(), QSize(size, size));
        const QImage png(QStringLiteral(":/icons/ename-%1.png").arg(size));
        QCOMPARE(image.size(), png.size());
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Under the mask the colour does not count.
                const QRgb fromIco = image.pixel(x, y), fromPng = png.pixel(x, y);
                QCOMPARE(qAlpha(fromIco), qAlpha(fromPng));
                if (qAlpha(fromPng) != 0)
                    QCOMPARE(fromIco, fromPng);
            }
        reader.jumpToNextImage();
    }
}

void MainWindowTest::namesEveryControlForScreenReaders_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    QTest::newRow("Edit1") << "Edit1"
                           << "中文名"
                           << "Label1";
    QTest::newRow("ComboBox1") << "ComboBox1"
                               << "性别"
                               << "Label2";
    QTest::newRow("Edit2") << "Edit2"
                           << "愿望"
                           << "Label3";
    QTest::newRow("Button1") << "Button1"
                             << "提交"
                             << "";
    QTest::newRow("ListBox1") << "ListBox1"
                              << "结果"
                              << "";
}

void MainWindowTest::namesEveryControlForScreenReaders() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, label);
    TForm1 form;
    auto* widget = form.findChild<QWidget*>(control);
    QVERIFY(widget);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    // On Unix, Qt gives a combo box's text as its accessible name and its label through the
    // label relation below; the name it is given is its accessible name all the same.
    if (qobject_cast<QComboBox*>(widget))
        QCOMPARE(widget->accessibleName(), name);
    else
        QCOMPARE(accessible->text(QAccessible::Name), name);
    if (label.isEmpty())
        return;
    // The label is tied to its box, so a screen reader can go from the one to the other.
    auto* labelWidget = form.findChild<QLabel*>(label);
    QCOMPARE(labelWidget->buddy(), widget);
    QAccessibleInterface* labelAccessible = QAccessible::queryAccessibleInterface(labelWidget);
    bool labelled = false;
    for (const auto& [other, relation] : accessible->relations(QAccessible::Label))
        labelled = labelled || other == labelAccessible;
    QVERIFY(labelled);
    // Nothing visible changes: the label keeps its caption.
    QVERIFY(labelWidget->text().startsWith(name));
}

void MainWindowTest::tabsThroughTheControlsInOrder() {
    ShownWindow window;
    TForm1& form = *window.form;
    QVERIFY(window.activate());
    const QList<QWidget*> order = {form.ComboBox1, form.Edit2, form.Button1, form.ListBox1,
                                   form.Edit1};
    for (QWidget* next : order) {
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), next);
    }
    for (qsizetype i = order.size() - 2; i >= 0; --i) {
        QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), order[i]);
    }
}

void MainWindowTest::pressesTheButtonOnlyWhileItHasTheFocus_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("submits");
    const QStringList controls = {"Edit1", "ComboBox1", "Edit2", "Button1", "ListBox1"};
    for (const QString& control : controls) {
        QTest::addRow("Enter in %s", qPrintable(control))
            << control << int(Qt::Key_Return) << (control == "Button1");
        QTest::addRow("keypad Enter in %s", qPrintable(control))
            << control << int(Qt::Key_Enter) << (control == "Button1");
        QTest::addRow("Escape in %s", qPrintable(control))
            << control << int(Qt::Key_Escape) << false;
    }
    QTest::newRow("Space on Button1") << "Button1" << int(Qt::Key_Space) << true;
}

void MainWindowTest::pressesTheButtonOnlyWhileItHasTheFocus() {
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(bool, submits);
    ShownWindow window;
    window.folder.writeDatabase(ename::test::maleAndFemaleTables(400));
    QVERIFY(window.activate());
    auto* target = window.form->findChild<QWidget*>(control);
    target->setFocus(Qt::TabFocusReason);
    QCOMPARE(focused(), target);
    QTest::keyClick(focused(), Qt::Key(key));
    QCOMPARE(window.form->ListBox1->count(), submits ? 30 : 0);
    QVERIFY(window.form->isVisible());
}

void MainWindowTest::movesTheFocusWithArrowKeysOnTheButton_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("next");
    QTest::newRow("Left") << int(Qt::Key_Left) << "Edit2";
    QTest::newRow("Up") << int(Qt::Key_Up) << "Edit2";
    QTest::newRow("Right") << int(Qt::Key_Right) << "ListBox1";
    QTest::newRow("Down") << int(Qt::Key_Down) << "ListBox1";
}

void MainWindowTest::movesTheFocusWithArrowKeysOnTheButton() {
    QFETCH(int, key);
    QFETCH(QString, next);
    ShownWindow window;
    QVERIFY(window.activate());
    window.form->Button1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window.form->Button1, Qt::Key(key));
    QCOMPARE(focused(), window.form->findChild<QWidget*>(next));
}

void MainWindowTest::completesTheGenderFromItsItems() {
    ShownWindow window;
    window.folder.writeDatabase(ename::test::maleAndFemaleTables(400));
    TForm1& form = *window.form;
    QVERIFY(window.activate());
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), form.ComboBox1);
    // Entered with the keyboard, the text is selected: typing replaces it.
    typeText(focused(), QStringLiteral("女"));
    QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("女"));
    QCOMPARE(form.ComboBox1->currentIndex(), 1);
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(form.ComboBox1->count(), 2);
    QCOMPARE(form.ListBox1->count(), 0);
    form.Button1->click();
    QCOMPARE(window.lines(), window.folder.pickedLines(QStringLiteral("女"), 1));

    // A text that no item has is kept as typed and never becomes an item.
    form.ComboBox1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
    typeText(focused(), QStringLiteral("女士"));
    QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("女士"));
    QCOMPARE(form.ComboBox1->currentIndex(), -1);
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(form.ComboBox1->count(), 2);
    QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("女士"));
}

void MainWindowTest::submitShowsWhatEnamedbPicks_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("gender");
    QTest::addColumn<int>("submits");
    QTest::newRow("first submit, male") << 500 << "男" << 1;
    QTest::newRow("third submit replaces the list, female") << 500 << "女" << 3;
    QTest::newRow("walk reaches the end of 100 rows") << 100 << "男" << 1;
    QTest::newRow("one row") << 1 << "女" << 2;
    QTest::newRow("empty table") << 0 << "男" << 1;
}

void MainWindowTest::submitShowsWhatEnamedbPicks() {
    QFETCH(int, rows);
    QFETCH(QString, gender);
    QFETCH(int, submits);
    ShownWindow window;
    window.folder.writeDatabase(ename::test::maleAndFemaleTables(rows));
    if (gender == QStringLiteral("女"))
        window.form->ComboBox1->setCurrentIndex(1);
    ErrorBoxRecorder boxes;
    for (int s = 0; s < submits; ++s)
        window.submit();
    QCOMPARE(boxes.boxes().size(), size_t(0));
    const QStringList expected = window.folder.pickedLines(gender, submits);
    QCOMPARE(expected.size(), 30);
    QCOMPARE(window.lines(), expected);
    QVERIFY(!window.form->ADOQuery1->Active());
    if (rows >= 500 && submits == 1)
        QCOMPARE(window.lines().mid(0, 7),
                 QStringList({"Name0000", "起源：Lang0000", "解释：Mean0000", "Name0003",
                              "起源：Lang0003", "解释：Mean0003", "Name0089"}));
}

void MainWindowTest::cutsWideLinesWithoutAHorizontalScrollBar() {
    ShownWindow window;
    auto tables = ename::test::maleAndFemaleTables(50);
    tables[0].rows[0][0] = std::string(200, 'W');
    window.folder.writeDatabase(tables);
    window.submit();
    QApplication::processEvents();
    ename::TListBox* list = window.form->ListBox1;
    QCOMPARE(list->count(), 30);
    QCOMPARE(list->item(0)->text(), QString(200, u'W'));
    QVERIFY(!list->horizontalScrollBar()->isVisible());
    QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
    QVERIFY(list->verticalScrollBar()->isVisible());
    QCOMPARE(list->visualItemRect(list->item(0)), QRect(0, 0, list->viewport()->width(), 20));
    // About twelve of the thirty rows are in view; the scroll bar moves by whole rows.
    QCOMPARE(list->viewport()->height() / 20, 12);
    list->verticalScrollBar()->setValue(1);
    QCOMPARE(list->visualItemRect(list->item(1)).top(), 0);
}

void MainWindowTest::showsEverySubmitFromItsFirstLine_data() {
    QTest::addColumn<QString>("move");
    QTest::addColumn<bool>("nextSubmitFails");
    QTest::newRow("End key, then a submit") << "end" << false;
    QTest::newRow("wheel to the end, then a submit") << "wheel" << false;
    QTest::newRow("a clicked row in view, then a submit") << "click" << false;
    QTest::newRow("End key, then a failing submit") << "end" << true;
}

void MainWindowTest::showsEverySubmitFromItsFirstLine() {
    QFETCH(QString, move);
    QFETCH(bool, nextSubmitFails);
    ShownWindow window;
    // The female table lacks a column: a submit for 女 empties the list, then fails.
    auto tables = ename::test::maleAndFemaleTables(500);
    tables[1].columns.pop_back();
    for (auto& row : tables[1].rows)
        row.pop_back();
    window.folder.writeDatabase(tables);
    QVERIFY(window.activate());
    ename::TListBox* list = window.form->ListBox1;
    window.submit();
    QApplication::processEvents();
    QCOMPARE(list->count(), 30);

    if (move == QStringLiteral("end")) {
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key_End);
    } else if (move == QStringLiteral("wheel")) {
        for (int turn = 0; turn < 10; ++turn) {
            const QPoint inside = list->viewport()->rect().center();
            QWheelEvent wheel(inside, list->viewport()->mapToGlobal(inside), QPoint(),
                              QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(list->viewport(), &wheel);
        }
    } else {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, 5 * 20 + 10));
        QCOMPARE(list->currentRow(), 5);
    }
    QApplication::processEvents();
    if (move != QStringLiteral("click")) {
        QCOMPARE(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());
        QVERIFY(list->verticalScrollBar()->value() > 0);
    }

    ErrorBoxRecorder boxes;
    if (nextSubmitFails)
        window.form->ComboBox1->setCurrentIndex(1);
    window.submit();
    QApplication::processEvents();
    QCOMPARE(boxes.boxes().size(), size_t(nextSubmitFails ? 1 : 0));
    // QCOMPARE leaves only the lambda; the caller looks at QTest::currentTestFailed().
    const auto checkAtItsTop = [&] {
        QCOMPARE(list->verticalScrollBar()->value(), 0);
        QCOMPARE(list->currentRow(), -1);
        QVERIFY(list->selectedItems().isEmpty());
        if (list->count() != 0) {
            QCOMPARE(list->itemAt(QPoint(2, 2)), list->item(0));
            QCOMPARE(list->visualItemRect(list->item(0)).top(), 0);
        }
    };
    checkAtItsTop();
    if (QTest::currentTestFailed() || !nextSubmitFails)
        return;
    {
        QCOMPARE(list->count(), 0);
        window.form->ComboBox1->setCurrentIndex(0);
        window.submit();
        QApplication::processEvents();
        QCOMPARE(list->count(), 30);
        checkAtItsTop();
    }
}

void MainWindowTest::drawsRowsAsTheListsOwner() {
    ShownWindow window;
    auto tables = ename::test::maleAndFemaleTables(50);
    tables[0].rows[0][0] = std::string(200, 'W');
    tables[0].rows[0][1] = std::string("a&b");
    window.folder.writeDatabase(tables);
    window.submit();
    ename::TListBox* list = window.form->ListBox1;
    list->setCurrentRow(1);
    window.form->Edit1->setFocus();
    QApplication::processEvents();

    const QPalette palette = list->palette();
    const QRgb base = palette.color(QPalette::Active, QPalette::Base).rgb();
    const QRgb highlight = palette.color(QPalette::Active, QPalette::Highlight).rgb();
    const QImage image = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int dpr = int(image.devicePixelRatio());
    QCOMPARE(dpr, 1);
    const auto rowPixels = [&](int row, QRgb background) {
        int first = -1, last = -1, top = 20, bottom = -1;
        for (int y = row * 20; y < row * 20 + 20; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != background) {
                    first = first < 0 ? x : std::min(first, x);
                    last = std::max(last, x);
                    top = std::min(top, y - row * 20);
                    bottom = std::max(bottom, y - row * 20);
                }
        return std::array<int, 4>{first, last, top, bottom};
    };
    // Row 0: the wide line, cut at the right edge; its text begins 2 pixels in.
    const auto wide = rowPixels(0, base);
    QVERIFY2(wide[0] >= 2 && wide[0] <= 4, qPrintable(QString::number(wide[0])));
    QVERIFY(wide[1] >= image.width() - 3);
    QVERIFY(wide[2] >= 2 && wide[3] <= 17); // one line, vertically centred
    QVERIFY(std::abs(wide[2] - (19 - wide[3])) <= 4);
    // Row 1, selected: the highlight stays while another control has the focus.
    QCOMPARE(image.pixel(0, 20), highlight);
    QCOMPARE(image.pixel(image.width() - 1, 39), highlight);
    // Its line, "起源：a&b", shows the ampersand as a character, not as a mnemonic.
    const auto selected = rowPixels(1, highlight);
    QVERIFY(selected[0] >= 2);
    QVERIFY(selected[1] - selected[0] + 1 >
            QFontMetrics(list->font()).horizontalAdvance(QStringLiteral("起源：ab")));
    QCOMPARE(image.pixel(0, 45), base);
}

void MainWindowTest::drawsTheFocusRectangleOnAnEmptyList() {
    ShownWindow window;
    QVERIFY(window.activate());
    ename::TListBox* list = window.form->ListBox1;
    const QImage unfocused = list->viewport()->grab().toImage();
    window.form->Button1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), list);
    const QImage withFocus = list->viewport()->grab().toImage();
    QCOMPARE(withFocus.copy(0, 21, withFocus.width(), 100),
             unfocused.copy(0, 21, unfocused.width(), 100));
    QVERIFY(withFocus.copy(0, 0, withFocus.width(), 20) !=
            unfocused.copy(0, 0, unfocused.width(), 20));
}

void MainWindowTest::drawsTheFocusRectangleOnTheFocusedRow_data() {
    QTest::addColumn<bool>("selected");
    QTest::newRow("focused and selected") << true;
    QTest::newRow("focused, not selected") << false;
}

void MainWindowTest::drawsTheFocusRectangleOnTheFocusedRow() {
    QFETCH(bool, selected);
    ShownWindow window;
    window.folder.writeDatabase(ename::test::maleAndFemaleTables(50));
    window.submit();
    QVERIFY(window.activate());
    ename::TListBox* list = window.form->ListBox1;
    window.form->Button1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), list);
    constexpr int row = 1;
    if (selected) {
        list->setCurrentRow(row);
    } else {
        list->clearSelection();
        list->selectionModel()->setCurrentIndex(list->model()->index(row, 0),
                                                QItemSelectionModel::NoUpdate);
    }
    QCOMPARE(list->item(row)->isSelected(), selected);
    QApplication::processEvents();

    const QPalette palette = list->palette();
    const QRgb background =
        palette.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base).rgb();
    // Visible as the row's text is: dots in the text's colour over the row's background.
    const QRgb dots =
        palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text)
            .rgb();
    const QImage image = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int top = row * 20, bottom = row * 20 + 19, right = image.width() - 1;
    struct Edge {
        const char* name;
        QPoint from;
        QPoint step;
        int length;
    };
    const Edge edges[] = {{"top", {0, top}, {1, 0}, right + 1},
                          {"bottom", {0, bottom}, {1, 0}, right + 1},
                          {"left", {0, top}, {0, 1}, 20},
                          {"right", {right, top}, {0, 1}, 20}};
    for (const Edge& edge : edges) {
        int dotted = 0;
        for (int i = 0; i < edge.length; ++i) {
            const QRgb pixel = image.pixel(edge.from + i * edge.step);
            QVERIFY2(pixel == dots || pixel == background,
                     qPrintable(QStringLiteral("%1 edge, pixel %2: %3")
                                    .arg(edge.name)
                                    .arg(i)
                                    .arg(QColor(pixel).name())));
            dotted += pixel == dots ? 1 : 0;
        }
        // Every other pixel, as a dotted line is.
        QVERIFY2(dotted * 10 >= edge.length * 4 && dotted * 10 <= edge.length * 6,
                 qPrintable(QStringLiteral("%1 edge: %2 of %3 dotted")
                                .arg(edge.name)
                                .arg(dotted)
                                .arg(edge.length)));
    }
    // The row next to it has no rectangle.
    QCOMPARE(image.pixel(0, 2 * 20), palette.color(QPalette::Active, QPalette::Base).rgb());
}

void MainWindowTest::showsAMissingDatabaseAndWorksWhenItIsBack() {
    ShownWindow window;
    ErrorBoxRecorder boxes;
    window.submit();
    QCOMPARE(boxes.boxes().size(), size_t(1));
    const ename::MessageBoxRequest& box = boxes.boxes().front();
    QCOMPARE(box.caption, ename::applicationTitle(QCoreApplication::applicationFilePath()));
    QVERIFY(!box.text.isEmpty());
    QCOMPARE(box.text, ename::errorBoxText(box.text.chopped(box.text.endsWith(u'.') ? 1 : 0)));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.modality, Qt::ApplicationModal);
    QCOMPARE(box.text, QStringLiteral("找不到文件“%1/./config/ename.dat”.")
                           .arg(QFileInfo(window.folder.programFile()).path()));
    QCOMPARE(window.form->ListBox1->count(), 0);
    QVERIFY(!window.form->ADOConnection1->Connected());

    // The failed open drew nothing: the next submit shows the first submit's rows.
    window.folder.writeDatabase(ename::test::maleAndFemaleTables(500));
    window.submit();
    QCOMPARE(boxes.boxes().size(), size_t(1));
    QCOMPARE(window.lines(), window.folder.pickedLines(QStringLiteral("男"), 1));
}

void MainWindowTest::showsAMissingColumnWithAFullStop() {
    ShownWindow window;
    auto tables = ename::test::maleAndFemaleTables(20);
    tables[0].columns.pop_back();
    for (auto& row : tables[0].rows)
        row.pop_back();
    window.folder.writeDatabase(tables);
    ErrorBoxRecorder boxes;
    window.submit();
    QCOMPARE(boxes.boxes().size(), size_t(1));
    QCOMPARE(boxes.boxes().front().text, QStringLiteral("ADOQuery1: Field 'mean' not found."));
    QCOMPARE(window.form->ListBox1->count(), 0);
    QVERIFY(window.form->ADOQuery1->Active());
}

void MainWindowTest::showsADamagedDatabaseAndStaysUsable() {
    ShownWindow window;
    QVERIFY(window.activate());
    window.folder.writeDatabase(ename::test::maleAndFemaleTables(50));
    // The catalog's usage map now points far past the end of the file.
    QFile file(QString::fromStdString(window.folder.databaseFile().string()));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(2 * 4096 + 0x37));
    QVERIFY(file.write(QByteArray("\x00\xff\xff\xff", 4)) == 4);
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray damaged = file.readAll();
    file.close();
    const QDateTime modified = QFileInfo(file).lastModified();

    ErrorBoxRecorder boxes;
    window.submit();
    QCOMPARE(boxes.boxes().size(), size_t(1));
    QCOMPARE(boxes.boxes().front().text,
             QStringLiteral("“%1/./config/ename.dat”不是有效的数据库文件.")
                 .arg(QFileInfo(window.folder.programFile()).path()));
    QCOMPARE(window.form->ListBox1->count(), 0);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), damaged);
    file.close();
    QCOMPARE(QFileInfo(file).lastModified(), modified);

    // Still usable: it takes input, and a sound file put in place is read at the next click.
    window.form->Edit1->setFocus();
    QTest::keyClicks(window.form->Edit1, "Li");
    QCOMPARE(window.form->Edit1->text(), QStringLiteral("Li"));
    window.folder.writeDatabase(ename::test::maleAndFemaleTables(50));
    window.submit();
    QCOMPARE(boxes.boxes().size(), size_t(1));
    QCOMPARE(window.form->ListBox1->count(), 30);
}

void MainWindowTest::submitsOrSaysSoWhenMemoryRunsOut_data() {
    QTest::addColumn<int>("headroomKiB");
    QTest::addColumn<bool>("connected");
    // Fine steps where a submit's own needs lie, so that every allocation of it, ours and the
    // reader library's, is the one that fails in some case.
    for (const int kib : {0, 64, 128, 256, 384, 512, 768, 1024, 1536, 2048, 3072, 4096, 6144, 8192,
                          12288, 16384, 32768})
        for (const bool connected : {false, true})
            QTest::addRow("%d KiB%s", kib, connected ? ", connected" : "") << kib << connected;
}

void MainWindowTest::submitsOrSaysSoWhenMemoryRunsOut() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer maps far more than any limit would leave");
#endif
    QFETCH(int, headroomKiB);
    QFETCH(bool, connected);
    ShownWindow window;
    window.folder.writeDatabase(ename::test::maleAndFemaleTables(800));
    const int submitsBefore = connected ? 1 : 0;
    const QStringList expected = window.folder.pickedLines(QStringLiteral("男"), submitsBefore + 1);
    ErrorBoxRecorder boxes;
    if (connected)
        window.submit();
    {
        const AddressSpaceLimit limit(mappedBytes() + std::size_t(headroomKiB) * 1024);
        window.submit();
    }
    // Alive, and either the names or the box that says why not.
    if (boxes.boxes().empty()) {
        QCOMPARE(window.lines(), expected);
    } else {
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes().front().text, QStringLiteral("内存不足."));
    }
    // And usable once memory is back: ten whole picks (a failed submit may have moved the
    // walk's source on, so which ten is not fixed).
    window.submit();
    const QStringList lines = window.lines();
    QCOMPARE(lines.size(), 30);
    for (qsizetype pick = 0; pick < 10; ++pick) {
        const QString row = lines[3 * pick].mid(4);
        QCOMPARE(lines[3 * pick], "Name" + row);
        QCOMPARE(lines[3 * pick + 1], "起源：Lang" + row);
        QCOMPARE(lines[3 * pick + 2], "解释：Mean" + row);
    }
}

void MainWindowTest::showsWhateverAHandlerThrows_data() {
    QTest::addColumn<std::function<void()>>("thrower");
    QTest::addColumn<QString>("text");
    QTest::newRow("question mark")
        << std::function<void()>([] { throw ename::Exception(QStringLiteral("Which file?")); })
        << "Which file?.";
    QTest::newRow("exclamation mark")
        << std::function<void()>([] { throw ename::Exception(QStringLiteral("Stop!")); })
        << "Stop!";
    QTest::newRow("full stop") << std::function<void()>([] {
        throw ename::EOleException(QStringLiteral("Done."), 1, {});
    }) << "Done.";
    QTest::newRow("Chinese character")
        << std::function<void()>([] { throw ename::Exception(QStringLiteral("找不到文件")); })
        << "找不到文件.";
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

void MainWindowTest::showsWhateverAHandlerThrows() {
    QFETCH(std::function<void()>, thrower);
    QFETCH(QString, text);
    ErrorBoxRecorder boxes;
    bool after = false;
    ename::runHandler([&] {
        thrower();
        after = true;
    });
    QVERIFY(!after);
    QCOMPARE(boxes.boxes().size(), size_t(1));
    QCOMPARE(boxes.boxes().front().text, text);
    QCOMPARE(boxes.boxes().front().caption,
             ename::applicationTitle(QCoreApplication::applicationFilePath()));
}

void MainWindowTest::catchesWhatReachesTheEventLoop() {
    ErrorBoxRecorder boxes;
    ThrowingObject object([] { throw ename::Exception(QStringLiteral("from an event")); });
    QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&object);
    QCOMPARE(boxes.boxes().size(), size_t(1));
    QCOMPARE(boxes.boxes().front().text, QStringLiteral("from an event."));
}

void MainWindowTest::errorBoxIsModalAndGivesTheInputBack() {
    ShownWindow window;
    TForm1& form = *window.form;
    QVERIFY(window.activate());
    form.Button1->setFocus(Qt::TabFocusReason);
    form.ListBox1->grabMouse();
    form.ComboBox1->showPopup();
    QVERIFY(QApplication::activePopupWidget());

    struct Seen {
        bool found = false;
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        Qt::WindowModality modality = Qt::NonModal;
        bool mouseReleased = false;
        bool popupClosed = false;
    } seen;
    int attempts = 0;
    std::function<void()> closeBox = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (++attempts < 200)
                QTimer::singleShot(10, closeBox);
            return;
        }
        seen.found = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        seen.modality = box->windowModality();
        seen.mouseReleased = QWidget::mouseGrabber() == nullptr;
        seen.popupClosed = QApplication::activePopupWidget() == nullptr;
        box->button(QMessageBox::Ok)->click();
    };
    QTimer::singleShot(0, closeBox);
    QTest::keyClick(form.Button1, Qt::Key_Space); // the database is missing
    QVERIFY(seen.found);
    QCOMPARE(seen.title, ename::applicationTitle(QCoreApplication::applicationFilePath()));
    QVERIFY(!seen.text.isEmpty());
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen.modality, Qt::ApplicationModal);
    QVERIFY(seen.mouseReleased);
    QVERIFY(seen.popupClosed);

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

void MainWindowTest::boxesHavePlainButtonsAndRoomForTheirCaption_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::newRow("error box, short message")
        << ename::applicationTitle(QCoreApplication::applicationFilePath()) << "密码无效.";
    QTest::newRow("error box, one character") << "ename"
                                              << ".";
    QTest::newRow("start-up failure box")
        << "Application Error"
        << "Exception EOleException in module ename at 00001000.\r\n";
}

void MainWindowTest::boxesHavePlainButtonsAndRoomForTheirCaption() {
    QFETCH(QString, caption);
    QFETCH(QString, text);
    const StyleGuard style(new ButtonIconStyle);
    ename::MessageBoxRequest request;
    request.caption = caption;
    request.text = text;
    request.icon = QMessageBox::Critical;
    request.buttons = QMessageBox::Ok;

    struct Seen {
        bool found = false;
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
        bool plainButtons = false;
        int width = 0;
        Qt::WindowFlags flags;
    } seen;
    int attempts = 0;
    std::function<void()> closeBox = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            if (++attempts < 200)
                QTimer::singleShot(10, closeBox);
            return;
        }
        seen.found = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = int(box->buttons().size());
        seen.plainButtons = std::ranges::all_of(
            box->buttons(), [](const QAbstractButton* button) { return button->icon().isNull(); });
        seen.width = box->frameGeometry().width();
        seen.flags = box->windowFlags();
        box->button(QMessageBox::Ok)->click();
    };
    QTimer::singleShot(0, closeBox);
    ename::ErrorBox::presentModally(request);
    QVERIFY(seen.found);
    QCOMPARE(seen.title, caption);
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, 1);
    QVERIFY(seen.plainButtons);
    // Whatever the text, the title bar has room for the caption in bold, the icon and three
    // buttons of a usual title bar (under openbox its icon and buttons take 115 pixels).
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int captionWidth = QFontMetrics(bold).horizontalAdvance(caption);
    QVERIFY2(seen.width >= captionWidth + 115,
             qPrintable(QStringLiteral("%1 < %2 + 115").arg(seen.width).arg(captionWidth)));
    // Only the close button in the frame.
    QVERIFY(seen.flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!seen.flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!seen.flags.testFlag(Qt::WindowMaximizeButtonHint));
}

int main(int argc, char** argv) {
    ename::Application application(argc, argv);
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_test.moc"
