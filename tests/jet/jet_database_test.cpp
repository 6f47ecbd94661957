// The model of an opened file, on files our writer makes: the header as stored, the pages as a
// plain file holds them, and the checks run on what it holds.

#include "jet/jet_database.h"
#include "jet/jet_writer.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<std::uint8_t> written(std::uint32_t dbKey) {
    const jet::Table table{"Names", {{"name", jet::ColumnType::Text}}, {{std::string("Ann")}}};
    return jet::writeDatabase({table}, {"secret", dbKey, 45000.0});
}

jet::Database opened(const std::vector<std::uint8_t>& bytes) {
    jet::FileBytes file(bytes.size());
    std::copy(bytes.begin(), bytes.end(), file.bytes().begin());
    return jet::Database(std::move(file), jet::decodeHeader(bytes));
}

TEST(Database, DecodesAPageKeyOnceAndKeepsTheHeaderAsStored) {
    const auto plain = written(0);
    const auto encoded = written(0x12345678);
    ASSERT_NE(plain, encoded);
    jet::Database database = opened(encoded);
    EXPECT_EQ(database.header().dbKey, 0x12345678u);
    EXPECT_EQ(database.header().password, u"secret");
    // Every page after the header is as the plain file holds it, and the header names no key.
    const auto bytes = database.bytes();
    ASSERT_EQ(bytes.size(), plain.size());
    EXPECT_TRUE(
        std::equal(bytes.begin() + jet::kPageSize, bytes.end(), plain.begin() + jet::kPageSize));
    EXPECT_EQ(jet::decodeHeader(bytes).dbKey, 0u);
    EXPECT_FALSE(database.structuralDamage());
}

TEST(Database, ChecksWhatItHolds) {
    auto bytes = written(0x12345678);
    // The catalog's definition page, once decoded, is no longer a table definition.
    bytes[jet::kCatalogDefinitionPage * jet::kPageSize] ^= 0xFF;
    jet::Database database = opened(bytes);
    EXPECT_TRUE(database.structuralDamage());
    EXPECT_TRUE(database.tableDamage(jet::kCatalogDefinitionPage));
}

TEST(Database, RefusesAFileOfAnotherFormat) {
    auto bytes = written(0);
    bytes[jet::kHeaderVersionOffset] = 0; // Jet 3
    jet::Database database = opened(bytes);
    EXPECT_TRUE(database.structuralDamage());
    EXPECT_TRUE(database.tableDamage(jet::kCatalogDefinitionPage));
}

} // namespace
