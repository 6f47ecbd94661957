// Writes a name database of many rows for the benchmark scripts, plain or with a page key:
//   name_database_writer ROWS FILE [PAGE_KEY]
// The password is "bench-password".

#include "bench_tables.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fputs("usage: name_database_writer ROWS FILE [PAGE_KEY]\n", stderr);
        return 2;
    }
    try {
        const jet::WriteSettings settings{
            "bench-password",
            argc == 4 ? static_cast<std::uint32_t>(std::stoul(argv[3], nullptr, 0)) : 0, 45000.0};
        jet::writeDatabaseFile(argv[2], {benchNameTable("enamem", std::stoi(argv[1]))}, settings);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "name_database_writer: %s\n", error.what());
        return 1;
    }
    return 0;
}
