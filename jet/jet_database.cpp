#include "jet_database.h"

#include "jet_structure_check.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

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

std::optional<std::string> Database::tablesDamage(std::span<const std::uint64_t> definitionPages) {
    if (auto damage = findFileDamage(bytes(), header_))
        return damage;
    std::vector<std::uint64_t> unchecked;
    for (const auto page : definitionPages)
        if (!soundTables_.contains(page))
            unchecked.push_back(page);
    // Each check reads the pages only (they are decoded already) and keeps its own state.
    std::vector<std::optional<std::string>> damage(unchecked.size());
    std::vector<std::exception_ptr> failure(unchecked.size());
    std::atomic<std::size_t> nextTable{0};
    const auto work = [&] {
        for (std::size_t t; (t = nextTable.fetch_add(1)) < unchecked.size();) {
            try {
                damage[t] = findTableDamage(pages_, unchecked[t]);
            } catch (...) {
                failure[t] = std::current_exception();
            }
        }
    };
    const std::size_t workers =
        std::min<std::size_t>(unchecked.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (std::size_t w = 1; w < workers; ++w)
        threads.emplace_back(work);
    work();
    for (auto& thread : threads)
        thread.join();
    for (std::size_t t = 0; t < unchecked.size(); ++t) {
        if (failure[t])
            std::rethrow_exception(failure[t]);
        if (damage[t])
            return damage[t];
        soundTables_.insert(unchecked[t]);
    }
    return std::nullopt;
}

} // namespace jet
