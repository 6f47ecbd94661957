// The window's first click on the bundled database against a later one, from the click to the
// list drawn, side by side with the toolkit's floor under it: each run starts, in processes of
// their own (offscreen), the program's window, which waits for its warm-up and is clicked three
// times; the same window connected before its clicks, which tells the connect apart; and
// first_click_floor_probe's plain window, clicked three times to show the same lines as the
// program's three clicks, once as it comes and once with those lines' glyphs made beforehand (as
// the program's warm-up makes its characters'). It reports each one's first click and the mean
// of the two after it, the connect, and the program's first click against the floor's, glyphs
// made, plus the connect: what a first click cannot do without.

#include "data_access/TADOConnection.h"
#include "data_access/TADOQuery.h"
#include "data_access/connection_string.h"
#include "data_access/database_password.h"
#include "picker/name_picker.h"
#include "picker/random_source.h"
#include "picker/string_line_list.h"

#include <QTemporaryFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kClicks = 3;

struct PipeCloser {
    void operator()(std::FILE* pipe) const { ::pclose(pipe); }
};

// What a probe printed, in seconds, one number a line.
std::vector<double> probeSeconds(const std::string& command) {
    std::unique_ptr<std::FILE, PipeCloser> pipe(::popen(command.c_str(), "r"));
    if (!pipe)
        throw std::runtime_error("cannot start the probe");
    std::vector<double> seconds;
    long long nanoseconds = 0;
    while (std::fscanf(pipe.get(), "%lld", &nanoseconds) == 1)
        seconds.push_back(static_cast<double>(nanoseconds) / 1e9);
    return seconds;
}

// The lines the window shows at its first clicks after a start, the male table being its first
// choice, in a file for the floor's window.
std::unique_ptr<QTemporaryFile> shownLines() {
    ename::data_access::TADOConnection connection;
    connection.setConnectionString(ename::data_access::databaseDescription(
        QStringLiteral(ENAME_BENCH_BUNDLED_DATABASE), ename::data_access::buildDatabasePassword()));
    ename::data_access::TADOQuery query;
    query.setConnection(&connection);
    ename::picker::RandomSource random;
    QStringList all;
    for (int click = 0; click < kClicks; ++click) {
        ename::picker::StringLineList lines;
        ename::picker::submitNames(query, random, ename::picker::pickedGenders().front(), lines);
        all += lines.lines;
    }
    auto file = std::make_unique<QTemporaryFile>();
    const QByteArray text = all.join(QLatin1Char('\n')).toUtf8() + '\n';
    if (!file->open() || file->write(text) != text.size() || !file->flush())
        throw std::runtime_error("cannot write the shown lines");
    return file;
}

double laterMean(const std::vector<double>& clicks) {
    double sum = 0;
    for (std::size_t c = 1; c < clicks.size(); ++c)
        sum += clicks[c];
    return sum / static_cast<double>(clicks.size() - 1);
}

} // namespace

static void BM_FirstClickAgainstLaterClickAndFloor(benchmark::State& state) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const auto lines = shownLines();
    const std::string clicks = std::to_string(kClicks);
    const std::string window = "'" ENAME_FIRST_CLICK_PROBE "' " + clicks;
    const std::string floor = "'" ENAME_FIRST_CLICK_FLOOR_PROBE "' " + clicks + " '" +
                              lines->fileName().toStdString() + "'";
    double warmUp = 0;
    double first = 0;
    double later = 0;
    double connect = 0;
    double connectedFirst = 0;
    double floorFirst = 0;
    double floorLater = 0;
    double glyphsFirst = 0;
    double glyphsLater = 0;
    for (auto _ : state) {
        const auto ours = probeSeconds(window);
        const auto connected = probeSeconds(window + " connect");
        const auto plain = probeSeconds(floor);
        const auto glyphs = probeSeconds(floor + " glyphs");
        if (ours.size() != kClicks + 1 || connected.size() != kClicks + 2 ||
            plain.size() != kClicks || glyphs.size() != kClicks) {
            state.SkipWithError("a probe did not click its window");
            return;
        }
        const std::vector<double> clicked(ours.begin() + 1, ours.end());
        warmUp += ours[0];
        first += clicked[0];
        later += laterMean(clicked);
        connect += connected[1];
        connectedFirst += connected[2];
        floorFirst += plain[0];
        floorLater += laterMean(plain);
        glyphsFirst += glyphs[0];
        glyphsLater += laterMean(glyphs);
        state.SetIterationTime(clicked[0]);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["first_ms"] = first / runs * 1e3;
    state.counters["later_ms"] = later / runs * 1e3;
    state.counters["first_to_later"] = first / later;
    state.counters["connect_ms"] = connect / runs * 1e3;
    state.counters["connected_first_ms"] = connectedFirst / runs * 1e3;
    state.counters["floor_first_ms"] = floorFirst / runs * 1e3;
    state.counters["floor_later_ms"] = floorLater / runs * 1e3;
    state.counters["floor_glyphs_first_ms"] = glyphsFirst / runs * 1e3;
    state.counters["floor_glyphs_later_ms"] = glyphsLater / runs * 1e3;
    state.counters["first_to_floor_and_connect"] = first / (glyphsFirst + connect);
    state.counters["warm_up_ms"] = warmUp / runs * 1e3;
}
BENCHMARK(BM_FirstClickAgainstLaterClickAndFloor)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
