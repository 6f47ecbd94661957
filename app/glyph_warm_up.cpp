#include "app/glyph_warm_up.h"

#include "name_list_characters.h"
#include "picker/name_picker.h"

#include <QPainter>
#include <algorithm>
#include <utility>

namespace ename::app {

namespace {

// Under two milliseconds of drawing on average, a little over three at most, where a click waits no
// longer than the part being drawn when it comes (Release on the machine of the README's figures).
constexpr qsizetype kCharactersPerPart = 24;

} // namespace

GlyphWarmUp::GlyphWarmUp(const QFont& font, QString characters)
    : font_(font), characters_(std::move(characters)),
      image_(8, 8, QImage::Format_ARGB32_Premultiplied) {}

bool GlyphWarmUp::drawNext() {
    if (done())
        return false;
    qsizetype length = std::min(kCharactersPerPart, characters_.size() - next_);
    // A part never ends between the two halves of a character outside the BMP.
    if (characters_.at(next_ + length - 1).isHighSurrogate() && next_ + length < characters_.size())
        ++length;
    QPainter painter(&image_);
    painter.setFont(font_);
    painter.drawText(QPointF(0, image_.height()), characters_.mid(next_, length));
    next_ += length;
    return !done();
}

QString GlyphWarmUp::listCharacters() {
    QString characters = QString::fromUtf16(kNameListCharacters);
    for (const picker::PickedLine& line : picker::pickedLines())
        for (const QChar character : line.prefix)
            if (!characters.contains(character))
                characters += character;
    return characters;
}

} // namespace ename::app
