#pragma once

// An editable drop-down box: the user types any text or picks an item. The item whose text
// the typed text equals (letter case aside) becomes the selected one, typed text never turns
// into an item, and appending an item leaves the shown text and the selection alone.

#include <QComboBox>

namespace ename::app {

class TComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TComboBox(QWidget* parent = nullptr);

    void appendItem(const QString& text);

private:
    void selectItemForTypedText(const QString& typed);
};

} // namespace ename::app
