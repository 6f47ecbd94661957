#include "tests/app/shown_window.h"

#include "app/window_placement.h"

#include <QApplication>
#include <QTest>

namespace ename::test {

ShownWindow::ShownWindow() {
    form->ADOConnection1->setConnectionString(folder.description());
    ename::app::WindowPlacement::show(*form, form->property("outerGeometry").toRect());
}

bool ShownWindow::activate() {
    form->activateWindow();
    return QTest::qWaitForWindowActive(form.get());
}

QStringList ShownWindow::lines() const {
    QStringList shown;
    for (int row = 0; row < form->ListBox1->count(); ++row)
        shown.append(form->ListBox1->item(row)->text());
    return shown;
}

void ShownWindow::submit() {
    QTest::mouseClick(form->Button1, Qt::LeftButton);
}

QWidget* focused() {
    return QApplication::focusWidget();
}

} // namespace ename::test
