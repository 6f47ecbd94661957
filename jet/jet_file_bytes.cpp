#include "jet/jet_file_bytes.h"

#include <new>
#include <sys/mman.h>

namespace jet {

FileBytes::FileBytes(std::size_t size) {
    if (size == 0)
        return;
    // A small file's memory is faulted in at once, which costs less than a fault a page; a large
    // file's is left to fault in where it is filled, by each core for its own part.
    constexpr std::size_t kMaxPopulated = std::size_t{1} << 20;
    const int populate = size <= kMaxPopulated ? MAP_POPULATE : 0;
    void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | populate, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    // Only advice: without large pages the memory is the same, only slower to fault in.
    (void)::madvise(memory, size, MADV_HUGEPAGE);
    data_ = static_cast<std::uint8_t*>(memory);
    size_ = size;
}

FileBytes::~FileBytes() {
    release();
}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void FileBytes::release() {
    if (data_)
        ::munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
}

} // namespace jet
