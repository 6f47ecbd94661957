#include "ListRowDelegate.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWidget>

namespace ename {

namespace {

constexpr int kTextIndent = 2;

void paintFocusRect(QPainter* painter, const QRect& rect, const QColor& background,
                    const QWidget* widget) {
    if (!widget)
        return;
    QStyleOptionFocusRect focus;
    focus.initFrom(widget);
    focus.rect = rect;
    focus.backgroundColor = background;
    // Styles draw the rectangle only for a focus that the keyboard can move.
    focus.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange | QStyle::State_Item;
    widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
}

} // namespace

ListRowDelegate::ListRowDelegate(int rowHeight, QObject* parent)
    : QStyledItemDelegate(parent), rowHeight_(rowHeight) {}

void ListRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // The active colours whether or not the list has the focus: the selection stays visible.
    const QColor background =
        option.palette.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base);
    const QColor text = option.palette.color(QPalette::Active,
                                             selected ? QPalette::HighlightedText : QPalette::Text);

    painter->save();
    painter->setClipRect(option.rect);
    painter->fillRect(option.rect, background);
    painter->setFont(option.font);
    painter->setPen(text);
    // drawText() takes '&' as a plain character unless asked for mnemonics, and clips to the
    // rectangle.
    painter->drawText(option.rect.adjusted(kTextIndent, 0, 0, 0),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    if (option.state.testFlag(QStyle::State_HasFocus))
        paintFocusRect(painter, option.rect, background, option.widget);
    painter->restore();
}

QSize ListRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return QSize(0, rowHeight_);
}

void ListRowDelegate::paintEmptyRow(QPainter* painter, const QRect& rect, const QWidget* widget,
                                    bool focused) {
    const QColor background = widget->palette().color(QPalette::Active, QPalette::Base);
    painter->fillRect(rect, background);
    if (focused)
        paintFocusRect(painter, rect, background, widget);
}

} // namespace ename
