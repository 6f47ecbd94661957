// The smallest program that needs what ename's window needs of Qt on Windows: the windows
// platform plugin, Widgets, and Chinese text in a title, a combo box and a list, drawn through
// the system's font fallback.
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("起英文名"));
    auto* layout = new QVBoxLayout(&window);
    auto* gender = new QComboBox(&window);
    gender->addItems({QStringLiteral("男"), QStringLiteral("女")});
    layout->addWidget(gender);
    auto* names = new QListWidget(&window);
    names->addItem(QStringLiteral("Ethan 英语 坚强的"));
    layout->addWidget(names);
    window.setGeometry(196, 137, 340, 438);
    window.show();
    return QApplication::exec();
}
