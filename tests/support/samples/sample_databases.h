#pragma once

// Valid databases made by our writer that between them hold every structure the reader
// walks: one-page and several-page tables, inline and long Memo values (one long-value row
// and a chain), NULLs, Yes/No and Long columns, with and without a password and page key.
// The fuzzer starts from them and the corruption test damages them.

#include "jet/jet_writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ename::fuzz {

struct SampleDatabase {
    std::string name; // a file name stem
    std::vector<std::uint8_t> bytes;
};

std::vector<SampleDatabase> sampleDatabases();

// A table of the columns the program reads whose row i holds "Name<i>", "Lang<i>", "Mean<i>"
// (i from 0, four digits), so that a line shows which row it came from; with
// nullLanguageEvery n above 0, the language of every n-th row from row 0 on is NULL.
jet::Table nameTable(const std::string& tableName, int rows, int nullLanguageEvery = 0);

} // namespace ename::fuzz
