#include "tests/data/list_text.h"

#include "base/unicode.h"

#include <QList>
#include <QString>
#include <map>
#include <stdexcept>

namespace ename::data_check {

namespace {

// Letters a name may contain besides A-Z and a-z: the accented letters of
// Latin-1 and Latin Extended-A, grouped by the letter they sort as. Letters
// that stand for two (Æ, Œ, ß, Þ, Ĳ) sort as those two letters.
struct LetterGroup {
    std::string_view letters;
    std::string_view sortsAs;
    bool upper;
};
// Upper and lower case side by side; kept out of automatic formatting.
// clang-format off
constexpr LetterGroup kAccentedLetters[] = {
    {"ÀÁÂÃÄÅĀĂĄ", "a", true},   {"àáâãäåāăą", "a", false},
    {"Æ", "ae", true},          {"æ", "ae", false},
    {"ÇĆĈĊČ", "c", true},       {"çćĉċč", "c", false},
    {"ÐĎĐ", "d", true},         {"ðďđ", "d", false},
    {"ÈÉÊËĒĔĖĘĚ", "e", true},   {"èéêëēĕėęě", "e", false},
    {"ĜĞĠĢ", "g", true},        {"ĝğġģ", "g", false},
    {"ĤĦ", "h", true},          {"ĥħ", "h", false},
    {"ÌÍÎÏĨĪĬĮİ", "i", true},   {"ìíîïĩīĭįı", "i", false},
    {"Ĳ", "ij", true},          {"ĳ", "ij", false},
    {"Ĵ", "j", true},           {"ĵ", "j", false},
    {"Ķ", "k", true},           {"ķĸ", "k", false},
    {"ĹĻĽĿŁ", "l", true},       {"ĺļľŀł", "l", false},
    {"ÑŃŅŇŊ", "n", true},       {"ñńņňŉŋ", "n", false},
    {"ÒÓÔÕÖØŌŎŐ", "o", true},   {"òóôõöøōŏő", "o", false},
    {"Œ", "oe", true},          {"œ", "oe", false},
    {"ŔŖŘ", "r", true},         {"ŕŗř", "r", false},
    {"ŚŜŞŠ", "s", true},        {"śŝşšſ", "s", false},
    {"ß", "ss", false},
    {"ŢŤŦ", "t", true},         {"ţťŧ", "t", false},
    {"Þ", "th", true},          {"þ", "th", false},
    {"ÙÚÛÜŨŪŬŮŰŲ", "u", true},  {"ùúûüũūŭůűų", "u", false},
    {"Ŵ", "w", true},           {"ŵ", "w", false},
    {"ÝŶŸ", "y", true},         {"ýÿŷ", "y", false},
    {"ŹŻŽ", "z", true},         {"źżž", "z", false},
};
// clang-format on

} // namespace

// Qt only groups jet's UTF-16 into code points.
std::optional<std::u32string> decodeUtf8(std::string_view text) {
    const auto units = base::utf8ToUtf16(text);
    if (!units)
        return std::nullopt;
    const QList<uint> points = QString::fromStdU16String(*units).toUcs4();
    return std::u32string(points.begin(), points.end());
}

std::string utf8(std::u32string_view text) {
    return QString::fromUcs4(text.data(), qsizetype(text.size())).toStdString();
}

std::string encodeUtf8(char32_t cp) {
    return utf8(std::u32string_view(&cp, 1));
}

std::u32string decoded(std::string_view literal) {
    auto decoded = decodeUtf8(literal);
    if (!decoded)
        throw std::logic_error("table literal is not valid UTF-8");
    return *decoded;
}

std::vector<std::string_view> splitOn(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

std::optional<Letter> latinLetter(char32_t cp) {
    static const std::map<char32_t, Letter> accented = [] {
        std::map<char32_t, Letter> out;
        for (const LetterGroup& group : kAccentedLetters) {
            for (char32_t letter : decoded(group.letters)) {
                out.emplace(letter, Letter{std::string(group.sortsAs), group.upper});
            }
        }
        return out;
    }();
    if (cp >= U'A' && cp <= U'Z')
        return Letter{std::string(1, static_cast<char>(cp - U'A' + 'a')), true};
    if (cp >= U'a' && cp <= U'z')
        return Letter{std::string(1, static_cast<char>(cp)), false};
    if (const auto found = accented.find(cp); found != accented.end())
        return found->second;
    return std::nullopt;
}

std::string sortKey(const std::u32string& name) {
    std::string key;
    for (char32_t cp : name) {
        const auto letter = latinLetter(cp);
        key += letter ? letter->sortsAs : encodeUtf8(cp);
    }
    return key;
}

bool sortsAfter(const std::string& a, const std::string& b) {
    const auto decodedA = decodeUtf8(a);
    const auto decodedB = decodeUtf8(b);
    const std::string keyA = sortKey(decodedA.value_or(U""));
    const std::string keyB = sortKey(decodedB.value_or(U""));
    if (keyA != keyB)
        return keyA > keyB;
    return a > b;
}

bool isHan(char32_t cp) {
    return (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF);
}

bool isLatinLetter(char32_t cp) {
    return latinLetter(cp).has_value() || (cp >= 0xFF21 && cp <= 0xFF3A) ||
           (cp >= 0xFF41 && cp <= 0xFF5A);
}

bool isRendering(const std::u32string& text) {
    if (text.empty())
        return false;
    for (char32_t cp : text) {
        if (!isHan(cp) && cp != U'·')
            return false;
    }
    return true;
}

std::optional<std::u32string> renderingOf(const std::u32string& mean) {
    if (mean.empty() || mean.back() != U'）')
        return std::nullopt;
    const auto open = mean.rfind(U'（');
    if (open == std::u32string::npos)
        return std::nullopt;
    std::u32string inside = mean.substr(open + 1, mean.size() - open - 2);
    if (!isRendering(inside))
        return std::nullopt;
    return inside;
}

} // namespace ename::data_check
