#include "app/toolkit/TListBox.h"

#include "app/toolkit/list_row_delegate.h"

#include <QPainter>

namespace ename::app {

namespace {

constexpr int kDefaultItemHeight = 13;

} // namespace

TListBox::TListBox(QWidget* parent)
    : QListWidget(parent), rows_(new ListRowDelegate(kDefaultItemHeight, this)) {
    setItemDelegate(rows_);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
}

int TListBox::itemHeight() const {
    return rows_->rowHeight();
}

void TListBox::setItemHeight(int height) {
    rows_->setRowHeight(height);
    doItemsLayout();
}

void TListBox::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    if (count() != 0)
        return;
    QPainter painter(viewport());
    ListRowDelegate::paintEmptyRow(&painter, QRect(0, 0, viewport()->width(), itemHeight()), this,
                                   hasFocus());
}

} // namespace ename::app
