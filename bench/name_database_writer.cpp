// Writes a name database of many rows for the benchmark scripts, plain or with a page key:
//   name_database_writer ROWS FILE [PAGE_KEY]
// The password is "bench-password". Up to 1 500 000 rows make the one table enamem; more are
// spread over tables enamem, enamem2, enamem3, ... of at most that many, since one table's usage
// map names at most some 130 MB of pages.

#include "bench/bench_tables.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

constexpr int kMaxRowsPerTable = 1500000;

std::vector<jet::Table> benchNameTables(int rows) {
    std::vector<jet::Table> tables;
    for (int made = 0; made < rows || tables.empty(); made += kMaxRowsPerTable) {
        const std::string suffix = tables.empty() ? "" : std::to_string(tables.size() + 1);
        tables.push_back(
            benchNameTable("enamem" + suffix, std::min(kMaxRowsPerTable, rows - made)));
    }
    return tables;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fputs("usage: name_database_writer ROWS FILE [PAGE_KEY]\n", stderr);
        return 2;
    }
    try {
        const jet::WriteSettings settings{
            "bench-password",
            argc == 4 ? static_cast<std::uint32_t>(std::stoul(argv[3], nullptr, 0)) : 0, 45000.0};
        jet::writeDatabaseFile(argv[2], benchNameTables(std::stoi(argv[1])), settings);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "name_database_writer: %s\n", error.what());
        return 1;
    }
    return 0;
}
