// The warm-up's characters against the bundled database as our own reader reads it: every
// character a submit can put in the result list is one the warm-up draws first.

#include "app/glyph_warm_up.h"
#include "data_access/TADOConnection.h"
#include "data_access/connection_string.h"
#include "data_access/database_password.h"
#include "picker/name_picker.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using ename::app::GlyphWarmUp;

// The characters of text that are not among known, each once, in the order they come.
QString missingFrom(const QSet<uint>& known, const QString& text) {
    QString missing;
    for (const uint codePoint : text.toUcs4())
        if (!known.contains(codePoint) && !missing.toUcs4().contains(codePoint)) {
            const char32_t character = codePoint;
            missing += QString::fromUcs4(&character, 1);
        }
    return missing;
}

TEST(GlyphWarmUpTest, DrawsEveryCharacterOfTheLinesOfTheBundledDatabase) {
    const QList<uint> warmed = GlyphWarmUp::listCharacters().toUcs4();
    const QSet<uint> known(warmed.begin(), warmed.end());
    ename::data_access::TADOConnection connection;
    connection.setConnectionString(ename::data_access::databaseDescription(
        QStringLiteral(ENAME_TEST_BUNDLED_DATABASE), ename::data_access::buildDatabasePassword()));
    for (const QString& gender : ename::picker::pickedGenders()) {
        const auto result = connection.Execute(ename::picker::statementForGender(gender));
        std::size_t rows = 0;
        for (; result.hasRow(rows); ++rows) {
            // The lines of a pick as a submit writes them.
            QString lines;
            for (const auto& line : ename::picker::pickedLines())
                lines += line.prefix +
                         result.rows->value(rows, static_cast<std::size_t>(
                                                      result.fieldNames.indexOf(line.column)));
            ASSERT_EQ(missingFrom(known, lines), QString())
                << "row " << rows << " of " << gender.toStdString() << ": " << lines.toStdString();
        }
        EXPECT_GT(rows, 500u) << gender.toStdString();
    }
}

} // namespace
