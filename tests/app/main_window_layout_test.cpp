// The main window on the offscreen platform as it starts: its stored state, layout, place,
// font and icon.

#include "app/Unit1.h"
#include "app/application.h"
#include "data_access/connection_string.h"
#include "data_access/database_password.h"
#include "tests/app/shown_window.h"

#include <QFile>
#include <QImageReader>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QtEndian>

using ename::test::focused;
using ename::test::ShownWindow;

namespace {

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

} // namespace

class MainWindowLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void startsWithTheStoredLayout_data();
    void startsWithTheStoredLayout();
    void startsInTheStoredState();
    void placesTheWindowAtItsStoredPlace();
    void showsScrollBarsWhenSmallerThanItsControls();
    void usesTheStoredFontWithChineseBehindIt();
    void carriesTheIconInBothSizes();
};

void MainWindowLayoutTest::startsWithTheStoredLayout_data() {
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

void MainWindowLayoutTest::startsWithTheStoredLayout() {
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

void MainWindowLayoutTest::startsInTheStoredState() {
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
    QVERIFY(
        TForm1().ADOConnection1->ConnectionString() ==
        ename::data_access::connectionString(ename::data_access::nameDatabaseDescription(
            QCoreApplication::applicationFilePath(), ename::data_access::buildDatabasePassword())));
    QVERIFY(!form.ADOConnection1->LoginPrompt());
    QCOMPARE(form.ADOConnection1->Provider(), QStringLiteral("Microsoft.Jet.OLEDB.4.0"));
    QCOMPARE(form.ADOQuery1->Connection(), form.ADOConnection1.get());
    QVERIFY(!form.ADOConnection1->Connected());

    QVERIFY(window.activate());
    QCOMPARE(focused(), form.Edit1);
    QTest::keyClicks(focused(), "Li Lei");
    QCOMPARE(form.Edit1->text(), QStringLiteral("Li Lei"));
}

void MainWindowLayoutTest::placesTheWindowAtItsStoredPlace() {
    ShownWindow window;
    QVERIFY(QTest::qWaitForWindowExposed(window.form.get()));
    // The frame included, wherever the platform puts one and however wide it is.
    QTRY_COMPARE(window.form->frameGeometry(), QRect(192, 114, 348, 465));
    const QMargins frame = window.form->windowHandle()->frameMargins();
    QCOMPARE(window.form->geometry(), QRect(192, 114, 348, 465) - frame);
    QCOMPARE(window.form->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

void MainWindowLayoutTest::showsScrollBarsWhenSmallerThanItsControls() {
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

void MainWindowLayoutTest::usesTheStoredFontWithChineseBehindIt() {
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

void MainWindowLayoutTest::carriesTheIconInBothSizes() {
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

int main(int argc, char** argv) {
    ename::app::Application application(argc, argv);
    MainWindowLayoutTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_layout_test.moc"
