#include "jet_database.h"

#include "jet_structure_check.h"

namespace jet {

Database::Database(FileBytes file, HeaderInfo header)
    : file_(std::move(file)), header_(std::move(header)), pages_(file_.bytes(), 0) {
    if (header_.format == FileFormat::Jet4)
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
    if (auto damage = findTableDamage(pages_, definitionPage))
        return damage;
    soundTables_.insert(definitionPage);
    return std::nullopt;
}

} // namespace jet
