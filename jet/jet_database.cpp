#include "jet/jet_database.h"

#include "base/side_by_side.h"
#include "jet/jet_page_source.h"
#include "jet/jet_structure_check.h"

#include <atomic>

namespace jet {

Database::Database(FileBytes file, HeaderInfo header, PageState pages)
    : file_(std::move(file)), header_(std::move(header)), pages_(file_.bytes(), 0) {
    if (header_.format == FileFormat::Jet4 && pages == PageState::AsStored)
        decodePagesInPlace(file_.bytes(), header_.dbKey);
}

std::optional<std::string> Database::structuralDamage() {
    if (auto damage = findFileDamage(bytes(), header_))
        return damage;
    return tableDamage(kCatalogDefinitionPage);
}

std::optional<std::string> Database::tableDamage(std::uint64_t definitionPage) {
    if (soundTables_.contains(definitionPage))
        return std::nullopt;
    if (auto damage = findFileDamage(bytes(), header_))
        return damage;
    CheckedTable learned;
    if (auto damage = findTableDamage(pages_, definitionPage, learned))
        return damage;
    soundTables_.emplace(definitionPage, std::move(learned));
    return std::nullopt;
}

std::optional<std::string> Database::tablesDamage(std::span<const std::uint64_t> definitionPages) {
    if (auto damage = findFileDamage(bytes(), header_))
        return damage;
    std::vector<std::uint64_t> unchecked;
    for (const auto page : definitionPages)
        if (!soundTables_.contains(page))
            unchecked.push_back(page);
    // Each check reads the pages only (they are decoded already) and keeps its own state.
    std::vector<std::optional<std::string>> damage(unchecked.size());
    std::vector<CheckedTable> learned(unchecked.size());
    std::atomic<std::size_t> nextTable{0};
    // A small file's tables are checked on the caller's thread.
    const std::size_t parts = pages_.pageCount() < kPagesWorthAThread ? 1 : unchecked.size();
    base::runSideBySide(base::sideBySideParts(parts), [&](std::size_t) {
        for (std::size_t t; (t = nextTable.fetch_add(1)) < unchecked.size();)
            damage[t] = findTableDamage(pages_, unchecked[t], learned[t]);
    });
    for (std::size_t t = 0; t < unchecked.size(); ++t) {
        if (damage[t])
            return damage[t];
        soundTables_.emplace(unchecked[t], std::move(learned[t]));
    }
    return std::nullopt;
}

const CheckedTable* Database::checkedTable(std::uint64_t definitionPage) const {
    const auto found = soundTables_.find(definitionPage);
    return found == soundTables_.end() ? nullptr : &found->second;
}

} // namespace jet
