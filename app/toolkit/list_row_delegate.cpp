#include "app/toolkit/list_row_delegate.h"

#include <QPainter>
#include <QStyle>
#include <QWidget>

namespace ename::app {

namespace {

constexpr int kTextIndent = 2;

// The platform's dotted focus rectangle: every other pixel of the row's outline, in the colour
// of the row's text, so that it shows on the highlight as well as on the plain background (a
// style's own focus frame may be drawn in a shade of the highlight and vanish there).
void paintFocusRect(QPainter* painter, const QRect& rect, const QColor& dots) {
    painter->save();
    painter->setBrushOrigin(rect.topLeft());
    const QBrush brush(dots, Qt::Dense4Pattern);
    painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), brush);
    painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), brush);
    painter->fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), brush);
    painter->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), brush);
    painter->restore();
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
        paintFocusRect(painter, option.rect, text);
    painter->restore();
}

QSize ListRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return QSize(0, rowHeight_);
}

void ListRowDelegate::paintEmptyRow(QPainter* painter, const QRect& rect, const QWidget* widget,
                                    bool focused) {
    const QPalette& palette = widget->palette();
    painter->fillRect(rect, palette.color(QPalette::Active, QPalette::Base));
    if (focused)
        paintFocusRect(painter, rect, palette.color(QPalette::Active, QPalette::Text));
}

} // namespace ename::app
