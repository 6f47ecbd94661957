// One submit on an open connection, and a first submit with its connect, by table size.

#include "bench/bench_tables.h"
#include "data_access/TADOConnection.h"
#include "data_access/TADOQuery.h"
#include "data_access/connection_string.h"
#include "data_access/database_password.h"
#include "picker/name_picker.h"

#include <QStringList>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <map>

namespace {

class NullLines : public ename::picker::LineList {
public:
    void clear() override { count = 0; }
    void append(const QString&) override { ++count; }
    int count = 0;
};

// One database file per size, made once.
std::filesystem::path databaseWithRows(int rows) {
    static std::map<int, std::filesystem::path> made;
    auto& path = made[rows];
    if (path.empty()) {
        path = std::filesystem::temp_directory_path() /
               ("ename-submit-bench-" + std::to_string(rows) + ".dat");
        jet::writeDatabaseFile(path, {benchNameTable("enamem", rows)},
                               {"123456abcdefg", 0, 45000.0});
    }
    return path;
}

ename::data_access::ConnectionDescription description(int rows) {
    return ename::data_access::databaseDescription(
        QString::fromStdString(databaseWithRows(rows).string()), "123456abcdefg");
}

} // namespace

static void BM_SubmitOnOpenConnection(benchmark::State& state) {
    ename::data_access::TADOConnection connection;
    connection.setConnectionString(description(static_cast<int>(state.range(0))));
    connection.Open();
    ename::data_access::TADOQuery query;
    query.setConnection(&connection);
    ename::picker::RandomSource random;
    NullLines lines;
    for (auto _ : state)
        ename::picker::submitNames(query, random, QStringLiteral("男"), lines);
}
BENCHMARK(BM_SubmitOnOpenConnection)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

static void BM_FirstSubmitWithConnect(benchmark::State& state) {
    const auto described = description(static_cast<int>(state.range(0)));
    NullLines lines;
    for (auto _ : state) {
        ename::data_access::TADOConnection connection;
        connection.setConnectionString(described);
        ename::data_access::TADOQuery query;
        query.setConnection(&connection);
        ename::picker::RandomSource random;
        ename::picker::submitNames(query, random, QStringLiteral("男"), lines);
    }
}
BENCHMARK(BM_FirstSubmitWithConnect)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// The bundled database as the program reads it, with the build's own password.
static void BM_SubmitOnTheBundledDatabase(benchmark::State& state) {
    ename::data_access::TADOConnection connection;
    connection.setConnectionString(ename::data_access::databaseDescription(
        QStringLiteral(ENAME_BENCH_BUNDLED_DATABASE), ename::data_access::buildDatabasePassword()));
    connection.Open();
    ename::data_access::TADOQuery query;
    query.setConnection(&connection);
    ename::picker::RandomSource random;
    NullLines lines;
    const QString gender = state.range(0) ? QStringLiteral("女") : QStringLiteral("男");
    for (auto _ : state)
        ename::picker::submitNames(query, random, gender, lines);
}
BENCHMARK(BM_SubmitOnTheBundledDatabase)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
