#pragma once

// An opened database as every reader of it sees it: the file's bytes, read once, with its pages
// decoded where they lie when it has a page key; its header, decoded once; its pages; and which
// table definitions have passed the structural check, each checked once for as long as it is
// open. The bytes never change after the constructor.

#include "jet/jet_file_bytes.h"
#include "jet/jet_header.h"
#include "jet/jet_page_source.h"
#include "jet/jet_structure_check.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace jet {

// How the bytes handed to a Database stand: as the file stores them, or turned already into a
// plain file's bytes (decodePages on each part as it was read, then clearPageKey), which saves
// a large file a second pass over its memory.
enum class PageState { AsStored, Decoded };

class Database {
public:
    // Takes the whole file; header is what decodeHeader gave for its first page (which the caller
    // has usually decoded already, to refuse another format before reading the rest).
    Database(FileBytes file, HeaderInfo header, PageState pages = PageState::AsStored);
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The header as the file stores it: its page key is the one the pages had before they were
    // decoded.
    const HeaderInfo& header() const { return header_; }
    // The file's bytes as a plain file would hold them: every page decoded, the key 0.
    std::span<const std::uint8_t> bytes() const { return file_.bytes(); }
    PageSource& pages() { return pages_; }

    // What is wrong with the file as a whole and its catalog, nullopt when it is sound enough to
    // hand to libmdb (see findStructuralDamage).
    std::optional<std::string> structuralDamage();
    // What is wrong with the table defined on definitionPage (see findTableDamage); a table found
    // sound is not checked again.
    std::optional<std::string> tableDamage(std::uint64_t definitionPage);
    // tableDamage of each table, the first damage in the order given; the tables are checked
    // side by side, each on a core of its own while there are cores to spare, since a large
    // file's rows are most of what a connect costs.
    std::optional<std::string> tablesDamage(std::span<const std::uint64_t> definitionPages);
    // What the check read of the table defined on definitionPage, once it found it sound; nullptr
    // before that.
    const CheckedTable* checkedTable(std::uint64_t definitionPage) const;

private:
    FileBytes file_;
    HeaderInfo header_;
    PageSource pages_; // over file_, already decoded
    std::map<std::uint64_t, CheckedTable> soundTables_;
};

} // namespace jet
