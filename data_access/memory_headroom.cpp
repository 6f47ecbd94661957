#include "data_access/memory_headroom.h"

#include <cstdlib>
#include <new>

namespace ename::data_access {

namespace {

// libmdb's own needs per call are a few pages and its catalog; this is many times that.
constexpr std::size_t kHeadroom = std::size_t{8} << 20;

} // namespace

void requireMemoryHeadroom() {
    // Through a volatile pointer, so that the compiler cannot drop the pair as unused.
    void* volatile probe = std::malloc(kHeadroom);
    if (!probe)
        throw std::bad_alloc();
    std::free(probe);
}

} // namespace ename::data_access
