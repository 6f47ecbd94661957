#include "jet/jet_file_bytes.h"

#include "jet/jet_file_memory.h"

namespace jet {

FileBytes::FileBytes(std::size_t size) {
    if (size == 0)
        return;
    data_ = takeFileMemory(size);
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
        giveBackFileMemory(data_, size_);
    data_ = nullptr;
    size_ = 0;
}

} // namespace jet
