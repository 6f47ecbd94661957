// The result list's warm-up in the main window on the offscreen platform: it leaves the window
// as it was (no line, no error box, no connection, nothing drawn in the list), and a submit
// shows the same lines whether it comes after the warm-up or in the middle of it.

#include "app/Unit1.h"
#include "app/application.h"
#include "app/first_submit_warm_up.h"
#include "tests/app/error_box_recorder.h"
#include "tests/app/shown_window.h"

#include <QImage>
#include <QScrollBar>
#include <QTest>

class MainWindowWarmUpTest : public QObject {
    Q_OBJECT

private slots:
    void leavesTheWindowAsItWas();
    void aSubmitInTheMiddleOfItShowsTheSameLines();
};

void MainWindowWarmUpTest::leavesTheWindowAsItWas() {
    ename::test::ErrorBoxRecorder boxes;
    ename::test::ShownWindow window;
    window.folder.writeDatabase(ename::test::maleAndFemaleTables(500));
    auto* warmUp = window.form->findChild<ename::app::FirstSubmitWarmUp*>();
    QVERIFY(warmUp);
    QVERIFY(QTest::qWaitForWindowExposed(window.form.get()));
    auto* list = window.form->ListBox1;
    const QFont font = list->font();
    const QImage drawn = list->grab().toImage();
    QTRY_VERIFY(warmUp->finished());
    QCOMPARE(list->grab().toImage(), drawn);
    QCOMPARE(list->count(), 0);
    QCOMPARE(list->font(), font);
    QVERIFY(!list->verticalScrollBar()->isVisible());
    QVERIFY(!window.form->ADOConnection1->Connected());
    QCOMPARE(boxes.boxes().size(), size_t(0));
    // The walk starts at row 0 on every submit, as without the warm-up.
    for (int submits = 1; submits <= 2; ++submits) {
        window.submit();
        QCOMPARE(window.lines(), window.folder.pickedLines(QStringLiteral("男"), submits));
    }
    QCOMPARE(boxes.boxes().size(), size_t(0));
}

void MainWindowWarmUpTest::aSubmitInTheMiddleOfItShowsTheSameLines() {
    ename::test::ErrorBoxRecorder boxes;
    ename::test::ShownWindow window;
    window.folder.writeDatabase(ename::test::maleAndFemaleTables(500));
    window.form->ComboBox1->setCurrentIndex(1);
    auto* warmUp = window.form->findChild<ename::app::FirstSubmitWarmUp*>();
    QVERIFY(warmUp);
    QVERIFY(QTest::qWaitForWindowExposed(window.form.get()));
    if (warmUp->finished())
        QSKIP("the warm-up ended before the window was exposed");
    window.submit();
    const QStringList first = window.folder.pickedLines(QStringLiteral("女"), 1);
    QCOMPARE(window.lines(), first);
    const QImage drawn = window.form->ListBox1->grab().toImage();
    QTRY_VERIFY(warmUp->finished());
    QCOMPARE(window.lines(), first);
    QCOMPARE(window.form->ListBox1->grab().toImage(), drawn);
    window.submit();
    QCOMPARE(window.lines(), window.folder.pickedLines(QStringLiteral("女"), 2));
    QCOMPARE(boxes.boxes().size(), size_t(0));
}

int main(int argc, char** argv) {
    ename::app::Application application(argc, argv);
    MainWindowWarmUpTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_warm_up_test.moc"
