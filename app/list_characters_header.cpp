// Run by the build: writes a header that holds every character of the given name lists once,
// in code point order, as a UTF-16 literal, so that the window knows at build time which
// characters its result list can show.
//
//     list_characters_header OUTPUT LIST...

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <cstdio>
#include <set>

namespace {

QByteArray escaped(char32_t codePoint) {
    // Every character as an escape, so that the header is plain ASCII whatever the compiler
    // takes the source's encoding to be.
    char digits[16];
    std::snprintf(digits, sizeof digits, codePoint > 0xffff ? "\\U%08x" : "\\u%04x",
                  static_cast<unsigned>(codePoint));
    return QByteArray(digits);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: list_characters_header OUTPUT LIST...\n");
        return 2;
    }
    std::set<char32_t> characters;
    for (int list = 2; list < argc; ++list) {
        QFile file(QString::fromLocal8Bit(argv[list]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "list_characters_header: cannot read %s\n", argv[list]);
            return 1;
        }
        const QByteArray bytes = file.readAll();
        const QString text = QString::fromUtf8(bytes);
        if (text.toUtf8() != bytes) {
            std::fprintf(stderr, "list_characters_header: %s is no UTF-8 text\n", argv[list]);
            return 1;
        }
        // Tabs and line ends divide the fields; a line never shows them.
        for (const char32_t codePoint : text.toUcs4())
            if (codePoint >= 0x20 && codePoint != 0x7f)
                characters.insert(codePoint);
    }
    QByteArray header = "// Made by the build from the name lists; not to be edited.\n"
                        "#pragma once\n\n"
                        "namespace ename::app {\n\n"
                        "inline constexpr char16_t kNameListCharacters[] =\n    u\"";
    int onLine = 0;
    for (const char32_t codePoint : characters) {
        if (onLine == 12) {
            header += "\"\n    u\"";
            onLine = 0;
        }
        header += escaped(codePoint);
        ++onLine;
    }
    header += "\";\n\n} // namespace ename::app\n";
    QSaveFile output(QString::fromLocal8Bit(argv[1]));
    if (!output.open(QIODevice::WriteOnly) || output.write(header) != header.size() ||
        !output.commit()) {
        std::fprintf(stderr, "list_characters_header: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
