// Connecting to a large database against reading the same file once, side by side in one run:
//   connect_bench FILE [benchmark options]
// FILE is a database of name_database_writer (password "bench-password"), plain or with a page
// key. The read is what `cat FILE > /dev/null` does: the bytes through one buffer, kept nowhere.

#include "data_access/TADOConnection.h"
#include "data_access/connection_string.h"

#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string databasePath;

static void BM_ReadFileOnce(benchmark::State& state) {
    std::vector<char> buffer(std::size_t{1} << 17);
    for (auto _ : state) {
        const int fd = ::open(databasePath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            state.SkipWithError("cannot open the file");
            break;
        }
        std::size_t total = 0;
        for (;;) {
            const ssize_t got = ::read(fd, buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            total += static_cast<std::size_t>(got);
        }
        ::close(fd);
        benchmark::DoNotOptimize(total);
    }
}

static void BM_Connect(benchmark::State& state) {
    const auto description = ename::data_access::databaseDescription(
        QString::fromStdString(databasePath), "bench-password");
    for (auto _ : state) {
        ename::data_access::TADOConnection connection;
        connection.setConnectionString(description);
        connection.Open();
        benchmark::DoNotOptimize(connection.GetTableNames());
    }
}

} // namespace

BENCHMARK(BM_ReadFileOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Connect)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::fputs("usage: connect_bench FILE [benchmark options]\n", stderr);
        return 2;
    }
    databasePath = argv[1];
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
