// The program's window on the bundled database, clicked a few times: prints how long the
// window's warm-up took from the window shown to its end, then how long each click took from the
// click to the list drawn, in nanoseconds, one line each. A process of its own per run, since
// what only the first click pays (loading, caches) is paid once per process. With "connect"
// after the number of clicks it connects before the first click, in the same settled window,
// and prints how long the connect took before the clicks: the part of a first click that is the
// connect.

#include "app/Unit1.h"
#include "app/application.h"
#include "app/first_submit_warm_up.h"
#include "app/window_placement.h"
#include "data_access/connection_string.h"
#include "data_access/database_password.h"

#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    const bool connectFirst = argc > 2 && std::strcmp(argv[2], "connect") == 0;
    ename::app::Application application(argc, argv);
    auto form = std::make_unique<TForm1>();
    form->ADOConnection1->setConnectionString(ename::data_access::databaseDescription(
        QStringLiteral(ENAME_BENCH_BUNDLED_DATABASE), ename::data_access::buildDatabasePassword()));
    const auto shown = std::chrono::steady_clock::now();
    const auto* warmUp = form->findChild<ename::app::FirstSubmitWarmUp*>();
    if (!warmUp)
        return 1;
    auto warmedUp = shown;
    QObject::connect(warmUp, &ename::app::FirstSubmitWarmUp::warmedUp,
                     [&warmedUp] { warmedUp = std::chrono::steady_clock::now(); });
    ename::app::WindowPlacement::show(*form, form->property("outerGeometry").toRect());
    if (!QTest::qWaitForWindowExposed(form.get()))
        return 1;
    // The window as the user first sees it, settled, its warm-up done (a person's first click
    // comes later than that), before the first click. The event loop runs as the program's
    // does, so that the warm-up's parts follow each other as they do there.
    if (!warmUp->finished()) {
        QEventLoop loop;
        QObject::connect(warmUp, &ename::app::FirstSubmitWarmUp::warmedUp, &loop,
                         &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!warmUp->finished())
        return 1;
    std::printf(
        "%lld\n",
        static_cast<long long>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(warmedUp - shown).count()));
    QTest::qWait(50);
    if (connectFirst) {
        const auto start = std::chrono::steady_clock::now();
        try {
            form->ADOConnection1->Open();
        } catch (...) {
            return 1;
        }
        const auto end = std::chrono::steady_clock::now();
        std::printf("%lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count()));
    }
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
