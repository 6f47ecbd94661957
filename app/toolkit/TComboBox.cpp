#include "app/toolkit/TComboBox.h"

#include <QLineEdit>
#include <limits>

namespace ename::app {

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    connect(lineEdit(), &QLineEdit::textEdited, this, &TComboBox::selectItemForTypedText);
}

void TComboBox::appendItem(const QString& text) {
    // Qt selects the first item put into an empty box; the list's owner did not ask for that.
    const int selected = currentIndex();
    const QString shown = currentText();
    addItem(text);
    if (currentIndex() != selected) {
        setCurrentIndex(selected);
        setEditText(shown);
    }
}

void TComboBox::selectItemForTypedText(const QString& typed) {
    const int match = findText(typed, Qt::MatchFixedString);
    if (match == currentIndex())
        return;
    if (match >= 0) {
        setCurrentIndex(match);
        return;
    }
    // No item has this text: none is selected, and the text stays as typed.
    const int cursor = lineEdit()->cursorPosition();
    setCurrentIndex(-1);
    setEditText(typed);
    lineEdit()->setCursorPosition(cursor);
}

} // namespace ename::app
