#pragma once

// The main window as the window tests use it: shown and active on a database folder of the
// test's own, with its result list read back as lines.

#include "app/Unit1.h"
#include "tests/support/name_database_fixture.h"

#include <QStringList>
#include <QWidget>
#include <memory>

namespace ename::test {

// A shown, active main window whose database is a folder of the test's own.
struct ShownWindow {
    ProgramFolder folder;
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>();

    ShownWindow();
    bool activate();
    QStringList lines() const;
    void submit();
};

// The application's focus widget.
QWidget* focused();

} // namespace ename::test
