#pragma once

// Runs parts of one job side by side, a thread per part but the first, which runs on the caller's.
// Every thread is joined before it returns, whatever fails; then the first part's exception that
// failed is thrown again. A part whose thread cannot be started (the system is short of threads
// or of memory for their stacks) runs on the caller's thread after the first: the job is slower
// then, never failed for it.

#include <algorithm>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace base {

// The number of parts worth running side by side: one per core, at most wanted, at least 1.
inline std::size_t sideBySideParts(std::size_t wanted) {
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return wanted < 1 ? 1 : (wanted < cores ? wanted : cores);
}

// startThread(run, index) gives the thread that calls run(index), or throws std::system_error.
template <typename Part, typename StartThread>
void runSideBySide(std::size_t parts, const Part& part, const StartThread& startThread) {
    std::vector<std::exception_ptr> failure(parts);
    const auto run = [&](std::size_t index) {
        try {
            part(index);
        } catch (...) {
            failure[index] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    std::vector<std::size_t> notStarted;
    threads.reserve(parts);
    notStarted.reserve(parts);
    for (std::size_t index = 1; index < parts; ++index) {
        try {
            threads.push_back(startThread(run, index));
        } catch (const std::system_error&) {
            notStarted.push_back(index);
        }
    }
    if (parts > 0)
        run(0);
    for (const std::size_t index : notStarted)
        run(index);
    for (auto& thread : threads)
        thread.join();
    for (const auto& failed : failure)
        if (failed)
            std::rethrow_exception(failed);
}

template <typename Part> void runSideBySide(std::size_t parts, const Part& part) {
    runSideBySide(parts, part,
                  [](const auto& run, std::size_t index) { return std::thread(run, index); });
}

} // namespace base
