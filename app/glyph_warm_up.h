#pragma once

// Draws characters once, a few at a time, into an image of its own with a given font, so that
// the text engine has found their fonts (the CJK fallback among them) and made their glyphs
// before a line that holds them is first drawn on screen. Only the font's caches change; the
// image is never shown.

#include <QFont>
#include <QImage>
#include <QString>

namespace ename::app {

class GlyphWarmUp {
public:
    GlyphWarmUp(const QFont& font, QString characters);

    // Draws the next few characters; false once every character has been drawn.
    bool drawNext();
    bool done() const { return next_ >= characters_.size(); }

    // Every character the result list can show: those of the bundled name lists (known at
    // build time) and the texts a submit puts before the origin and the meaning.
    static QString listCharacters();

private:
    QFont font_;
    QString characters_;
    qsizetype next_ = 0;
    QImage image_;
};

} // namespace ename::app
