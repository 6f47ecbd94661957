// The main window on the offscreen platform without a mouse: the names screen readers read,
// the tab order, the keys that press the button or move the focus, and the gender box
// completing what is typed.

#include "app/Unit1.h"
#include "app/application.h"
#include "tests/app/shown_window.h"

#include <QAccessible>
#include <QTest>

using ename::test::focused;
using ename::test::ShownWindow;

namespace {

// Keys whose text is outside ASCII, as an input method delivers them.
void typeText(QWidget* target, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

} // namespace

class MainWindowKeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void namesEveryControlForScreenReaders_data();
    void namesEveryControlForScreenReaders();
    void tabsThroughTheControlsInOrder();
    void pressesTheButtonOnlyWhileItHasTheFocus_data();
    void pressesTheButtonOnlyWhileItHasTheFocus();
    void movesTheFocusWithArrowKeysOnTheButton_data();
    void movesTheFocusWithArrowKeysOnTheButton();
    void completesTheGenderFromItsItems();
};

void MainWindowKeyboardTest::namesEveryControlForScreenReaders_data() {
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

void MainWindowKeyboardTest::namesEveryControlForScreenReaders() {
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

void MainWindowKeyboardTest::tabsThroughTheControlsInOrder() {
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

void MainWindowKeyboardTest::pressesTheButtonOnlyWhileItHasTheFocus_data() {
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

void MainWindowKeyboardTest::pressesTheButtonOnlyWhileItHasTheFocus() {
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

void MainWindowKeyboardTest::movesTheFocusWithArrowKeysOnTheButton_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("next");
    QTest::newRow("Left") << int(Qt::Key_Left) << "Edit2";
    QTest::newRow("Up") << int(Qt::Key_Up) << "Edit2";
    QTest::newRow("Right") << int(Qt::Key_Right) << "ListBox1";
    QTest::newRow("Down") << int(Qt::Key_Down) << "ListBox1";
}

void MainWindowKeyboardTest::movesTheFocusWithArrowKeysOnTheButton() {
    QFETCH(int, key);
    QFETCH(QString, next);
    ShownWindow window;
    QVERIFY(window.activate());
    window.form->Button1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window.form->Button1, Qt::Key(key));
    QCOMPARE(focused(), window.form->findChild<QWidget*>(next));
}

void MainWindowKeyboardTest::completesTheGenderFromItsItems() {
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

int main(int argc, char** argv) {
    ename::app::Application application(argc, argv);
    MainWindowKeyboardTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_keyboard_test.moc"
