#pragma once

// A table's rows found in the file as libmdb 1.0's reader finds them, without copying them: the
// data pages its owned-pages usage map names, in page order, that are data pages of the table;
// on each, the rows the row-offset table places inside the page that are not deleted. Each is
// cracked into its fields by crackRow, which the structural check uses too: a row that cannot be
// read stops the walk and makes the file damaged, it is never left out.

#include "jet/jet_page_source.h"
#include "jet/jet_row_crack.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace jet {

struct StoredRow {
    std::uint32_t page = 0;
    std::uint16_t start = 0;
    std::uint16_t size = 0;

    RowExtent extent() const { return {start, std::size_t{start} + size}; }
};

// What a walk over a table's rows goes by: the file's pages, the page of the table's definition,
// the bytes of its owned-pages usage map, and its columns, with whether any of them is
// variable-length. It points at all of them: they must outlive every walk made from it.
struct TableWalk {
    PageSource& pages;
    std::uint32_t definitionPage = 0;
    std::span<const std::uint8_t> ownedPagesMap;
    std::span<const ColumnPlace> columns;
    bool hasVariableColumns = false;
};

// A stretch of a table's walk, which a RowLocator walks by itself: the rows of a walk's runs, one
// run after the other, are the rows of the whole walk (see splitWalk).
struct WalkRun {
    std::uint32_t after = 0;         // the run starts at the first mapped page after this
    std::uint32_t end = 0xFFFFFFFF;  // and ends before this page
    bool beforeFirstDataPage = true; // no data page of the table comes before the run
};

// The walk of the table's rows cut into runs of about pagesPerRun mapped pages each (one run at
// least), so that a large table's rows can be looked at by several cores side by side.
std::vector<WalkRun> splitWalk(const TableWalk& table, std::size_t pagesPerRun);

// The rows of a table, one at a time in the reader's order, so that whoever needs the first rows
// only pays for those. Pages the map names outside the file end the walk, as a failed read ends
// the reader's; so does a row that cannot be read, and then damage() says why.
class RowLocator {
public:
    explicit RowLocator(const TableWalk& table, WalkRun run = {});

    // The next row, or nullopt after the last or at a row that cannot be read.
    std::optional<StoredRow> next();
    // Why the walk stopped early: the row it could not read; nullopt otherwise.
    std::optional<std::string_view> damage() const { return damage_; }
    // The fields of the row next() returned last, and its number on its page.
    const CrackedRow& fields() const { return cracked_; }
    std::uint32_t rowNumber() const { return row_ - 1; }

private:
    // Moves to page (0: to the end) and finds how many of its rows the reader tries.
    void enterPage(std::uint32_t page);

    TableWalk table_;
    WalkRun run_;
    std::uint32_t page_ = 0;              // 0: before the first page, or after the last
    std::uint32_t row_ = 0;               // the next row to look at on page_
    std::span<const std::uint8_t> bytes_; // page_'s
    bool isDataPage_ = false;             // of the table
    std::uint32_t rowsTried_ = 0;         // on page_, 0 unless it is a data page of the table
    bool started_ = false;
    bool firstDataPage_;
    CrackedRow cracked_;
    std::optional<std::string_view> damage_;
};

} // namespace jet
