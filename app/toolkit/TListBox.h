#pragma once

// A list of lines drawn by its owner in rows of a fixed height (ListRowDelegate): one column,
// one selectable row, a vertical scroll bar only while the lines do not fit, scrolling by
// whole rows, never a horizontal scroll bar; typing selects the first line that begins with
// the typed characters.

#include <QListWidget>

namespace ename::app {

class ListRowDelegate;

class TListBox : public QListWidget {
    Q_OBJECT
    Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)

public:
    explicit TListBox(QWidget* parent = nullptr);

    int itemHeight() const;
    void setItemHeight(int height);

protected:
    // An empty list with the focus shows the focus rectangle where the first row would be.
    void paintEvent(QPaintEvent* event) override;

private:
    ListRowDelegate* rows_;
};

} // namespace ename::app
