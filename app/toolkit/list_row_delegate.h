#pragma once

// Draws one row of the result list: rows of a fixed height, each as wide as the list, filled
// with the background, the line in one line 2 pixels from the left, vertically centred and
// cut at the right edge without an ellipsis; the selected row in the highlight colours, also
// while the list has no focus; the dotted focus rectangle on the focused row, selected or not.

#include <QStyledItemDelegate>

namespace ename::app {

class ListRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit ListRowDelegate(int rowHeight, QObject* parent = nullptr);

    void setRowHeight(int rowHeight) { rowHeight_ = rowHeight; }
    int rowHeight() const { return rowHeight_; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // No width of its own: a row is as wide as the list, so the list never scrolls sideways.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The row's background and the focus rectangle where no line is, as for an empty list.
    static void paintEmptyRow(QPainter* painter, const QRect& rect, const QWidget* widget,
                              bool focused);

private:
    int rowHeight_;
};

} // namespace ename::app
