#pragma once

// Valid databases made by our writer that between them hold every structure the reader
// walks: one-page and several-page tables, inline and long Memo values (one long-value row
// and a chain), NULLs, Yes/No and Long columns, with and without a password and page key.
// The fuzzer starts from them and the corruption test damages them.

#include <cstdint>
#include <string>
#include <vector>

namespace ename::fuzz {

struct SampleDatabase {
    std::string name; // a file name stem
    std::vector<std::uint8_t> bytes;
};

std::vector<SampleDatabase> sampleDatabases();

} // namespace ename::fuzz
