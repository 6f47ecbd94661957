// Data check for the readers' decisions, data/reading.tsv: one for every row of each list and for
// nothing else, in the file's own form, and none that the counts contradict: a rare name is no
// first name and no fine one unless the readers hold it a classic, and a dated one is first only
// as a classic. Each fault names the file and line to fix.

#include "tests/data/list_files.h"
#include "tests/data/list_text.h"
#include "tests/data/reading_file.h"
#include "tools/reading_decisions.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace ename::data_check {
namespace {

constexpr std::string_view kReadingHeader = "name\ttable\tkind\twhy";

// A name in both lists has its enamef line before its enamem one, as in left-out.tsv.
bool readingSortsAfter(const Line& a, const Line& b) {
    if (a.fields[0] != b.fields[0])
        return sortsAfter(a.fields[0], b.fields[0]);
    return a.fields[1] > b.fields[1];
}

TEST(ReadingFile, HoldsOneWellFormedDecisionALineInTheListsOrder) {
    const NameList& reading = readingFile();
    ASSERT_TRUE(reading.opened) << "cannot read " << ENAME_DATA_DIR << "/" << kReadingFile;
    ASSERT_FALSE(reading.lines.empty()) << kReadingFile << " is empty";
    EXPECT_EQ(reading.lines.front().text, kReadingHeader)
        << kReadingFile << ":1: the first line must be exactly " << shown(kReadingHeader);
    Faults faults(reading);
    for (std::size_t i = 1; i < reading.lines.size(); ++i) {
        const Line& line = reading.lines[i];
        if (!line.utf8 || line.fields.size() != kReadingFields ||
            line.text.find_first_of("\r\\") != std::string::npos)
            faults.add(line,
                       "expected four tab-separated fields of UTF-8, without CR or backslash");
    }
    const auto rows = reading.wellFormedRows();
    std::map<std::pair<std::string, std::string>, std::size_t> firstLine;
    for (const Line* row : rows) {
        const auto& f = row->fields;
        if (f[1] != "enamem" && f[1] != "enamef")
            faults.add(*row, "the table is enamem or enamef, not " + inQuotes(f[1]));
        if (!enamedb::readingKindNamed(f[2]))
            faults.add(*row, "the kind is first, fine or fill-back, not " + inQuotes(f[2]));
        if (f[3].empty())
            faults.add(*row, "no why");
        if (const auto [seen, added] = firstLine.emplace(std::pair(f[1], f[0]), row->number);
            !added)
            faults.add(*row, f[0] + " is decided for " + f[1] + " already on line " +
                                 std::to_string(seen->second));
    }
    // Only the first pair out of order: one misplaced line makes everything after it look wrong.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (readingSortsAfter(*rows[i - 1], *rows[i])) {
            faults.add(*rows[i], "must come before line " + std::to_string(rows[i - 1]->number) +
                                     " (" + shown(rows[i - 1]->text) + ")");
            break;
        }
    }
}

class ReadingOfList : public ListTest {};

TEST_P(ReadingOfList, DecidesEveryRowAndNothingElse) {
    // A row without a decision is one nobody has read; a decision of no row is one the lists
    // lost, or a row left out whose decision stayed behind (left-out.tsv holds those).
    Faults listFaults(list(), kEveryFault);
    std::set<std::string> names;
    for (const Line* row : list().wellFormedRows()) {
        names.insert(row->fields[0]);
        if (!decisionOf(table(), row->fields[0]))
            listFaults.add(*row, "has no decision in " + std::string(kReadingFile));
    }
    Faults readingFaults(readingFile(), kEveryFault);
    for (const auto& [row, decision] : decisions()) {
        if (row.first == table() && !names.contains(row.second))
            readingFaults.add(*decision.line, "a decision for " + row.second +
                                                  ", which is no row of " + list().fileName);
    }
}

TEST_P(ReadingOfList, RareNameIsFineOnlyAsAClassic) {
    // A name neither generation's counts hold is one few of our users have met: never first,
    // and fine only where the readers hold it a classic English name all the same, or where it
    // fills the list back to the walk's length, stored after every other row.
    Faults faults(list(), kEveryFault);
    for (const Line* row : list().wellFormedRows()) {
        if (!isRare(row->fields[0], sex()))
            continue;
        const Decision* decision = decisionOf(table(), row->fields[0]);
        const bool fillsBack =
            decision && enamedb::readingKindNamed(decision->kind) == enamedb::ReadingKind::FillBack;
        if (!decision || decision->first() || (!decision->marked(kClassicMarker) && !fillsBack))
            faults.add(*row, "rare (in neither popularity file for this sex), " +
                                 decisionShown(decision) +
                                 "; a rare name is fine only with a why marked " +
                                 std::string(kClassicMarker) + ", or fills the list back");
    }
}

TEST_P(ReadingOfList, DatedNameIsFirstOnlyAsAClassic) {
    // A dated name reads as a parent's name to our users, unless it is a classic borne across
    // the generations (Richard, Mary), which a Chinese user takes as simply English: such a name
    // may be shown first when the readers mark it so; any other dated name is fine at most.
    Faults faults(list(), kEveryFault);
    for (const Line* row : list().wellFormedRows()) {
        if (!isDated(row->fields[0], sex()))
            continue;
        const Decision* decision = decisionOf(table(), row->fields[0]);
        if (!decision || (decision->first() && !decision->marked(kClassicMarker)))
            faults.add(*row, "dated (1985-2005 births below a quarter of 1945-1964's), " +
                                 decisionShown(decision) +
                                 "; a dated name is first only with a why marked " +
                                 std::string(kClassicMarker));
    }
}

INSTANTIATE_TEST_SUITE_P(NameLists, ReadingOfList, ::testing::ValuesIn(kListFiles), listTestName);

} // namespace
} // namespace ename::data_check
