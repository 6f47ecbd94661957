// Writes the sample databases into a folder, to seed the fuzzer's corpus.

#include "tests/support/samples/sample_databases.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    for (const auto& sample : ename::fuzz::sampleDatabases()) {
        std::ofstream out(folder / (sample.name + ".mdb"), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(sample.bytes.data()),
                  static_cast<std::streamsize>(sample.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", (folder / sample.name).c_str());
            return 1;
        }
    }
    return 0;
}
