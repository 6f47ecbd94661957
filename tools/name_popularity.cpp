#include "tools/name_popularity.h"

#include "base/quoted_input.h"
#include "base/unicode.h"
#include "tools/command_line.h"

#include <charconv>

namespace enamedb {

namespace {

// The base letter of each accented Latin letter from U+00C0 to U+017F, in code point order; a
// dot where the code point is not a letter (the signs × and ÷).
constexpr std::string_view kAccentedBase =
    "aaaaaaaceeeeiiiidnooooo.ouuuuytsaaaaaaaceeeeiiiidnooooo.ouuuuyty"  // U+00C0
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiiiijjkkklllllll"  // U+0100
    "lllnnnnnnnnnoooooooorrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs"; // U+0140
constexpr char16_t kFirstAccented = 0xC0;

} // namespace

Sex parseSex(std::string_view text) {
    if (text == "M")
        return Sex::Male;
    if (text == "F")
        return Sex::Female;
    throw UsageError("sex is M or F, not " + base::quotedInput(text, '\''));
}

std::string popularityKey(std::string_view utf8Name) {
    std::string key;
    const auto units = base::utf8ToUtf16(utf8Name);
    if (!units)
        return key;
    for (const char16_t unit : *units) {
        char letter = 0;
        if (unit >= u'a' && unit <= u'z')
            letter = static_cast<char>(unit);
        else if (unit >= u'A' && unit <= u'Z')
            letter = static_cast<char>(unit - u'A' + u'a');
        else if (unit >= kFirstAccented && unit < kFirstAccented + kAccentedBase.size())
            letter = kAccentedBase[unit - kFirstAccented];
        if (letter >= 'a' && letter <= 'z')
            key.push_back(letter);
    }
    return key;
}

NamePopularity NamePopularity::fromTsv(const TsvFile& tsv, const std::string& sourceName) {
    const std::size_t nameColumn = columnIndex(tsv, "name", sourceName);
    const std::size_t sexColumn = columnIndex(tsv, "sex", sourceName);
    const std::size_t birthsColumn = columnIndex(tsv, "births", sourceName);
    NamePopularity popularity;
    for (const auto& record : tsv.records) {
        const auto fail = [&](const std::string& what) {
            return TsvError(base::shownInput(sourceName) + ":" + std::to_string(record.line) +
                            ": " + what);
        };
        const std::string name = record.fields[nameColumn].value_or("");
        const std::string sexText = record.fields[sexColumn].value_or("");
        const std::string birthsText = record.fields[birthsColumn].value_or("");
        if (sexText != "M" && sexText != "F")
            throw fail("sex is M or F, not " + base::quotedInput(sexText, '\''));
        std::uint64_t births = 0;
        const auto [end, error] =
            std::from_chars(birthsText.data(), birthsText.data() + birthsText.size(), births);
        if (error != std::errc() || end != birthsText.data() + birthsText.size())
            throw fail(base::quotedInput(birthsText, '\'') + " is not a number of births");
        const std::string key = popularityKey(name);
        if (key.empty())
            throw fail(base::quotedInput(name, '\'') + " has no letters");
        if (!popularity.births_.emplace(std::pair(key, parseSex(sexText)), births).second)
            throw fail(base::quotedInput(name, '\'') + " is counted twice for " + sexText);
    }
    return popularity;
}

std::uint64_t NamePopularity::births(std::string_view name, Sex sex) const {
    const auto found = births_.find({popularityKey(name), sex});
    return found == births_.end() ? 0 : found->second;
}

} // namespace enamedb
