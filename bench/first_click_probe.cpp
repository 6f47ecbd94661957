// The program's window on the bundled database, clicked a few times: prints how long each click
// took from the click to the list drawn, in nanoseconds, one line each. A process of its own per
// run, since what only the first click pays (loading, caches) is paid once per process.

#include "app/Unit1.h"
#include "app/application.h"
#include "app/window_placement.h"
#include "data_access/connection_string.h"
#include "data_access/database_password.h"

#include <QPushButton>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Counts the list's paints, so that a click is timed until its lines were drawn.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    const int clicks = argc > 1 ? std::atoi(argv[1]) : 2;
    ename::app::Application application(argc, argv);
    auto form = std::make_unique<TForm1>();
    form->ADOConnection1->setConnectionString(ename::data_access::databaseDescription(
        QStringLiteral(ENAME_BENCH_BUNDLED_DATABASE), ename::data_access::buildDatabasePassword()));
    ename::app::WindowPlacement::show(*form, form->property("outerGeometry").toRect());
    if (!QTest::qWaitForWindowExposed(form.get()))
        return 1;
    // The window as the user first sees it, settled, before the first click.
    QTest::qWait(50);
    PaintCounter counter;
    form->ListBox1->viewport()->installEventFilter(&counter);
    for (int click = 0; click < clicks; ++click) {
        const auto start = std::chrono::steady_clock::now();
        const int paints = counter.paints;
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        // The list lays out and draws its new lines when the events the click posted run.
        while (counter.paints == paints)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const auto end = std::chrono::steady_clock::now();
        std::printf("%lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count()));
        if (form->ListBox1->count() == 0)
            return 1;
    }
    return 0;
}
