#include "tools/reading_decisions.h"

#include "base/quoted_input.h"

#include <set>
#include <utility>

namespace enamedb {

namespace {

std::string at(const std::string& source, std::size_t line) {
    return base::shownInput(source) + ":" + std::to_string(line) + ": ";
}

} // namespace

std::optional<ReadingKind> readingKindNamed(std::string_view word) {
    if (word == "first")
        return ReadingKind::First;
    if (word == "fine")
        return ReadingKind::Fine;
    if (word == "fill-back")
        return ReadingKind::FillBack;
    return std::nullopt;
}

TableReading TableReading::fromTsv(const TsvFile& tsv, const std::string& sourceName,
                                   const std::string& table) {
    const std::size_t nameColumn = columnIndex(tsv, "name", sourceName);
    const std::size_t tableColumn = columnIndex(tsv, "table", sourceName);
    const std::size_t kindColumn = columnIndex(tsv, "kind", sourceName);
    TableReading reading;
    reading.sourceName_ = sourceName;
    reading.table_ = table;
    for (const auto& record : tsv.records) {
        if (record.fields[tableColumn].value_or("") != table)
            continue;
        const std::string name = record.fields[nameColumn].value_or("");
        const std::string kindText = record.fields[kindColumn].value_or("");
        const auto kind = readingKindNamed(kindText);
        if (!kind)
            throw TsvError(at(sourceName, record.line) + "kind is first, fine or fill-back, not " +
                           base::quotedInput(kindText, '\''));
        const auto [found, added] = reading.decisions_.emplace(name, Decision{*kind, record.line});
        if (!added)
            throw TsvError(at(sourceName, record.line) + base::quotedInput(name, '\'') +
                           " is decided twice for " + base::quotedInput(table, '\'') +
                           " (first on line " + std::to_string(found->second.line) + ")");
    }
    return reading;
}

std::vector<ReadingKind> TableReading::kindsOfRows(const TsvFile& list,
                                                   const std::string& listSource) const {
    const std::size_t nameColumn = columnIndex(list, "name", listSource);
    std::vector<ReadingKind> kinds;
    kinds.reserve(list.records.size());
    std::set<std::string> names;
    for (const auto& record : list.records) {
        const std::string name = record.fields[nameColumn].value_or("");
        const auto found = decisions_.find(name);
        if (found == decisions_.end())
            throw TsvError(at(listSource, record.line) + base::quotedInput(name, '\'') +
                           " has no decision for " + base::quotedInput(table_, '\'') + " in " +
                           base::shownInput(sourceName_));
        kinds.push_back(found->second.kind);
        names.insert(name);
    }
    // The first stray line of the file, so that the message points where an editor would start.
    std::optional<std::pair<std::size_t, std::string>> stray;
    for (const auto& [name, decision] : decisions_) {
        if (!names.contains(name) && (!stray || decision.line < stray->first))
            stray.emplace(decision.line, name);
    }
    if (stray)
        throw TsvError(at(sourceName_, stray->first) + "a decision for " +
                       base::quotedInput(stray->second, '\'') + ", which is no row of " +
                       base::shownInput(listSource));
    return kinds;
}

} // namespace enamedb
