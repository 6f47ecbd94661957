// How long writing a database takes, in memory and to a file.

#include "bench/bench_tables.h"

#include <benchmark/benchmark.h>
#include <filesystem>

static void BM_WriteDatabaseInMemory(benchmark::State& state) {
    const std::vector<jet::Table> tables{
        benchNameTable("enamem", static_cast<int>(state.range(0)))};
    const jet::WriteSettings settings{"123456abcdefg", 0, 45000.0};
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto file = jet::writeDatabase(tables, settings);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                  benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteDatabaseInMemory)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_WriteDatabaseFile(benchmark::State& state) {
    const std::vector<jet::Table> tables{benchNameTable("enamem", 100000)};
    const auto path = std::filesystem::temp_directory_path() / "ename-writer-bench.dat";
    for (auto _ : state)
        jet::writeDatabaseFile(path, tables, {"123456abcdefg", 0x12345678, 45000.0});
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteDatabaseFile)->Unit(benchmark::kMillisecond);
