// The main window's result list on the offscreen platform: wide lines, where a new submit
// shows its lines from, and how the rows and the focus rectangle are drawn.

#include "app/Unit1.h"
#include "app/application.h"
#include "tests/app/error_box_recorder.h"
#include "tests/app/shown_window.h"

#include <QScrollBar>
#include <QTest>
#include <algorithm>

using ename::test::ErrorBoxRecorder;
using ename::test::focused;
using ename::test::ShownWindow;

class MainWindowListTest : public QObject {
    Q_OBJECT

private slots:
    void cutsWideLinesWithoutAHorizontalScrollBar();
    void showsEverySubmitFromItsFirstLine_data();
    void showsEverySubmitFromItsFirstLine();
    void drawsRowsAsTheListsOwner();
    void drawsTheFocusRectangleOnAnEmptyList();
    void drawsTheFocusRectangleOnTheFocusedRow_data();
    void drawsTheFocusRectangleOnTheFocusedRow();
};

void MainWindowListTest::cutsWideLinesWithoutAHorizontalScrollBar() {
    ShownWindow window;
    auto tables = ename::test::maleAndFemaleTables(50);
    tables[0].rows[0][0] = std::string(200, 'W');
    window.folder.writeDatabase(tables);
    window.submit();
    QApplication::processEvents();
    ename::app::TListBox* list = window.form->ListBox1;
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

void MainWindowListTest::showsEverySubmitFromItsFirstLine_data() {
    QTest::addColumn<QString>("move");
    QTest::addColumn<bool>("nextSubmitFails");
    QTest::newRow("End key, then a submit") << "end" << false;
    QTest::newRow("wheel to the end, then a submit") << "wheel" << false;
    QTest::newRow("a clicked row in view, then a submit") << "click" << false;
    QTest::newRow("End key, then a failing submit") << "end" << true;
}

void MainWindowListTest::showsEverySubmitFromItsFirstLine() {
    QFETCH(QString, move);
    QFETCH(bool, nextSubmitFails);
    ShownWindow window;
    // The female table lacks a column: a submit for 女 empties the list, then fails.
    auto tables = ename::test::maleAndFemaleTables(500);
    tables[1] = ename::test::withoutColumn(tables[1], "mean");
    window.folder.writeDatabase(tables);
    QVERIFY(window.activate());
    ename::app::TListBox* list = window.form->ListBox1;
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

void MainWindowListTest::drawsRowsAsTheListsOwner() {
    ShownWindow window;
    auto tables = ename::test::maleAndFemaleTables(50);
    tables[0].rows[0][0] = std::string(200, 'W');
    tables[0].rows[0][1] = std::string("a&b");
    window.folder.writeDatabase(tables);
    window.submit();
    ename::app::TListBox* list = window.form->ListBox1;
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

void MainWindowListTest::drawsTheFocusRectangleOnAnEmptyList() {
    ShownWindow window;
    QVERIFY(window.activate());
    ename::app::TListBox* list = window.form->ListBox1;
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

void MainWindowListTest::drawsTheFocusRectangleOnTheFocusedRow_data() {
    QTest::addColumn<bool>("selected");
    QTest::newRow("focused and selected") << true;
    QTest::newRow("focused, not selected") << false;
}

void MainWindowListTest::drawsTheFocusRectangleOnTheFocusedRow() {
    QFETCH(bool, selected);
    ShownWindow window;
    window.folder.writeDatabase(ename::test::maleAndFemaleTables(50));
    window.submit();
    QVERIFY(window.activate());
    ename::app::TListBox* list = window.form->ListBox1;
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

int main(int argc, char** argv) {
    ename::app::Application application(argc, argv);
    MainWindowListTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_list_test.moc"
