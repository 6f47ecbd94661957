// The first click on the bundled database against a later one, from the click to the list
// drawn: each run starts the window afresh in a process of its own (offscreen), waits for its
// warm-up, clicks it three times and reports the first click and the mean of the two after it,
// side by side, and how long the warm-up took from the window shown to its end.

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct PipeCloser {
    void operator()(std::FILE* pipe) const { ::pclose(pipe); }
};

// The warm-up's seconds, then each click's.
std::vector<double> probeSeconds(int clicks) {
    const std::string command =
        std::string("'" ENAME_FIRST_CLICK_PROBE "' ") + std::to_string(clicks);
    std::unique_ptr<std::FILE, PipeCloser> pipe(::popen(command.c_str(), "r"));
    if (!pipe)
        throw std::runtime_error("cannot start the probe");
    std::vector<double> seconds;
    long long nanoseconds = 0;
    while (std::fscanf(pipe.get(), "%lld", &nanoseconds) == 1)
        seconds.push_back(static_cast<double>(nanoseconds) / 1e9);
    return seconds;
}

} // namespace

static void BM_FirstClickAgainstLaterClick(benchmark::State& state) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    constexpr int kClicks = 3;
    double warmUp = 0;
    double first = 0;
    double later = 0;
    for (auto _ : state) {
        const auto seconds = probeSeconds(kClicks);
        if (seconds.size() != kClicks + 1) {
            state.SkipWithError("the probe did not click the window");
            return;
        }
        warmUp += seconds[0];
        first += seconds[1];
        later += (seconds[2] + seconds[3]) / 2;
        state.SetIterationTime(seconds[1]);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["first_ms"] = first / runs * 1e3;
    state.counters["later_ms"] = later / runs * 1e3;
    state.counters["first_to_later"] = first / later;
    state.counters["warm_up_ms"] = warmUp / runs * 1e3;
}
BENCHMARK(BM_FirstClickAgainstLaterClick)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
