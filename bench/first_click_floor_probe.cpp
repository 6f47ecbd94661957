// The toolkit's floor under the window's first click: a window of the program's size, font and
// process (its application object) with nothing of ours in it but a name box, a button and a
// plain list in the rows of the result list, which shows given lines when the button is clicked.
// No database, no delegate, no warm-up: what is left is what the toolkit itself pays to show the
// same lines. Takes the number of clicks and a file of the lines each click shows (UTF-8, one a
// line, a click's lines after the one before); prints how long each click took from the click to
// the list drawn, in nanoseconds, one line each, clocked as first_click_probe clocks the window.

#include "app/application.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Where Unit1.ui puts the window and its controls.
constexpr QRect kWindow(192, 114, 348, 465);
constexpr QRect kNameBox(88, 24, 225, 21);
constexpr QRect kButton(112, 136, 75, 25);
constexpr QRect kList(8, 168, 321, 249);
constexpr int kRowHeight = 20;
constexpr int kLinesPerClick = 30;

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

QStringList readLines(const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    const int clicks = std::atoi(argv[1]);
    const QStringList lines = readLines(argv[2]);
    if (clicks < 1 || lines.size() < qsizetype{clicks} * kLinesPerClick)
        return 2;
    ename::app::Application application(argc, argv);

    QWidget window;
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif")});
    font.setPointSize(8);
    window.setFont(font);
    auto* nameBox = new QLineEdit(&window);
    nameBox->setGeometry(kNameBox);
    auto* button = new QPushButton(QStringLiteral("提交"), &window);
    button->setGeometry(kButton);
    // The result list's view settings, so that the same lines take the same rows: one row height
    // for all, no sideways scrolling.
    auto* list = new QListWidget(&window);
    list->setGeometry(kList);
    list->setUniformItemSizes(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    if (argc > 3 && std::strcmp(argv[3], "glyphs") == 0) {
        // The lines drawn once off screen in the list's font, so that the text engine has found
        // their fonts and made their glyphs before the first click, as the program's warm-up
        // does for every character it can show.
        QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.setFont(list->font());
        for (const QString& line : lines)
            painter.drawText(QPointF(0, image.height()), line);
    }
    int click = 0;
    QObject::connect(button, &QPushButton::clicked, [&] {
        list->clear();
        for (const QString& line : lines.mid(qsizetype{click} * kLinesPerClick, kLinesPerClick)) {
            auto* item = new QListWidgetItem(line, list);
            item->setSizeHint(QSize(0, kRowHeight));
        }
        ++click;
    });

    window.move(kWindow.topLeft());
    window.resize(kWindow.size());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    nameBox->setFocus();
    QTest::qWait(50);
    PaintCounter counter;
    list->viewport()->installEventFilter(&counter);
    for (int c = 0; c < clicks; ++c) {
        const auto start = std::chrono::steady_clock::now();
        const int paints = counter.paints;
        QTest::mouseClick(button, Qt::LeftButton);
        while (counter.paints == paints)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const auto end = std::chrono::steady_clock::now();
        std::printf("%lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count()));
        if (list->count() != kLinesPerClick)
            return 1;
    }
    return 0;
}
