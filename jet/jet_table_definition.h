#pragma once

// The table definition (TDEF) of a table: its counts, usage-map pointers, column descriptors
// and names, spread over as many pages as it needs.

#include "jet/jet_data_page.h"
#include "jet/jet_row_encoder.h"

#include <cstdint>
#include <vector>

namespace jet {

struct TableDefinitionInput {
    const TableLayout* layout = nullptr;
    bool system = false;
    std::uint32_t rowCount = 0;
    std::uint32_t ownedMap = 0; // page/row pointers of the usage-map rows
    std::uint32_t freeMap = 0;
};

// The bytes of the definition as readers concatenate them (first page whole, continuations
// from their offset 8), before they are cut into pages.
std::vector<std::uint8_t> encodeTableDefinition(const TableDefinitionInput& input);

// How many pages a definition of that many bytes takes.
std::size_t tableDefinitionPageCount(std::size_t definitionSize);

// Cuts a definition into pages numbered from firstPage on.
std::vector<Page> paginateTableDefinition(const std::vector<std::uint8_t>& definition,
                                          std::uint32_t firstPage);

} // namespace jet
