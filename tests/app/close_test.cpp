// The close path on the offscreen platform, with the desktop's URL handler replaced by a
// recorder: one page request per close request, exit code 0, and the components freed in
// order at the exit clean-up.

#include "app/Unit1.h"
#include "app/application.h"
#include "tests/app/error_box_recorder.h"
#include "tests/support/name_database_fixture.h"

#include <QDesktopServices>
#include <QTest>
#include <QTimer>

namespace {

class UrlRecorder : public QObject {
    Q_OBJECT

public:
    QList<QUrl> requests;

public slots:
    void open(const QUrl& url) { requests.append(url); }
};

} // namespace

class CloseTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void closeRequestsThePageOnceAndExitsWithZero();
    void everyCloseRequestRunsTheWholePath();
    void freesAQueryLeftOpenBeforeItsConnection();
    void showsNothingWhenNoHandlerTakesThePage();

private:
    // Runs the program's main window until it ends: createForm, run, exit clean-up. while
    // runs once the window is up; FormClose's action is recorded on the way out.
    int runMainWindow(const std::function<void(TForm1&)>& whileRunning);

    UrlRecorder urls_;
    QList<ename::app::TCloseAction> closeActions_;
    QStringList destroyed_;
    ename::test::ProgramFolder folder_;
};

void CloseTest::init() {
    urls_.requests.clear();
    closeActions_.clear();
    destroyed_.clear();
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &urls_, "open");
}

void CloseTest::cleanup() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

int CloseTest::runMainWindow(const std::function<void(TForm1&)>& whileRunning) {
    auto* application = ename::app::Application::instance();
    if (!application->createForm(Form1))
        return -1;
    TForm1& form = *Form1;
    form.ADOConnection1->setConnectionString(folder_.description());
    form.ADOQuery1->OnDestroy = [this, &form](const QString& name) {
        destroyed_.append(name + (form.ADOConnection1->Connected() ? " (connection open)" : ""));
    };
    form.ADOConnection1->OnDestroy = [this](const QString& name) { destroyed_.append(name); };
    const auto handler = form.OnClose;
    form.OnClose = [this, handler](QObject* sender, ename::app::TCloseAction& action) {
        handler(sender, action);
        closeActions_.append(action);
    };
    QTimer::singleShot(0, [&form, whileRunning] { whileRunning(form); });
    const int exitCode = application->run();
    if (Form1 != nullptr)
        return -2;
    return exitCode;
}

void CloseTest::closeRequestsThePageOnceAndExitsWithZero() {
    bool visibleAfterClose = false;
    const int exitCode = runMainWindow([&](TForm1& form) {
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.close();
        // Hidden only at the exit clean-up, after the event loop.
        visibleAfterClose = form.isVisible();
    });
    QCOMPARE(exitCode, 0);
    QCOMPARE(urls_.requests, QList<QUrl>({QUrl(QStringLiteral(ENAME_TEST_MAKER_PAGE))}));
    QCOMPARE(urls_.requests.front().toString(), QStringLiteral(ENAME_TEST_MAKER_PAGE));
    QCOMPARE(closeActions_, QList<ename::app::TCloseAction>({ename::app::caHide}));
    QVERIFY(visibleAfterClose);
    // No submit: no database needed, none connected.
    QCOMPARE(destroyed_, QStringList({"ADOQuery1", "ADOConnection1"}));
}

void CloseTest::everyCloseRequestRunsTheWholePath() {
    const int exitCode = runMainWindow([](TForm1& form) {
        // Two requests before the loop has ended: the close box and a window-system message.
        form.close();
        QCloseEvent fromTheWindowSystem;
        QApplication::sendEvent(form.windowHandle(), &fromTheWindowSystem);
    });
    QCOMPARE(exitCode, 0);
    QCOMPARE(urls_.requests.size(), 2);
    QCOMPARE(closeActions_.size(), 2);
}

void CloseTest::freesAQueryLeftOpenBeforeItsConnection() {
    auto tables = ename::test::maleAndFemaleTables(20);
    tables[0] = ename::test::withoutColumn(tables[0], "mean");
    folder_.writeDatabase(tables);
    ename::test::ErrorBoxRecorder boxes;
    bool queryLeftOpen = false;
    const int exitCode = runMainWindow([&](TForm1& form) {
        form.Button1->click(); // fails at the read of "mean"
        queryLeftOpen = form.ADOQuery1->Active();
        form.close();
    });
    QCOMPARE(exitCode, 0);
    QCOMPARE(boxes.boxes().size(), size_t(1));
    QVERIFY(queryLeftOpen);
    QCOMPARE(destroyed_, QStringList({"ADOQuery1 (connection open)", "ADOConnection1"}));
    QCOMPARE(urls_.requests.size(), 1);
    folder_.removeDatabase();
}

void CloseTest::showsNothingWhenNoHandlerTakesThePage() {
    // The offscreen platform has no desktop to hand the address to, so the request fails.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    ename::test::ErrorBoxRecorder boxes;
    const int exitCode = runMainWindow([](TForm1& form) { form.close(); });
    QCOMPARE(exitCode, 0);
    QCOMPARE(boxes.boxes().size(), size_t(0));
    QCOMPARE(closeActions_.size(), 1);
}

int main(int argc, char** argv) {
    ename::app::Application application(argc, argv);
    CloseTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "close_test.moc"
