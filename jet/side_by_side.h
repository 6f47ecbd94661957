#pragma once

// Runs parts of one job side by side, a thread per part but the first, which runs on the caller's.
// Every thread is joined before it returns, whatever fails; then the first part's exception that
// failed (a thread that cannot be started counts as its part failing) is thrown again.

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace jet {

// The number of parts worth running side by side: one per core, at most wanted, at least 1.
inline std::size_t sideBySideParts(std::size_t wanted) {
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return wanted < 1 ? 1 : (wanted < cores ? wanted : cores);
}

template <typename Part> void runSideBySide(std::size_t parts, const Part& part) {
    std::vector<std::exception_ptr> failure(parts);
    const auto run = [&](std::size_t index) {
        try {
            part(index);
        } catch (...) {
            failure[index] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(parts);
    for (std::size_t index = 1; index < parts; ++index) {
        try {
            threads.emplace_back(run, index);
        } catch (...) {
            failure[index] = std::current_exception();
        }
    }
    if (parts > 0)
        run(0);
    for (auto& thread : threads)
        thread.join();
    for (const auto& failed : failure)
        if (failed)
            std::rethrow_exception(failed);
}

} // namespace jet
