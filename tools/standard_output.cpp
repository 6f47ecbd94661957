#include "standard_output.h"

#include "write_failure.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace enamedb {

StandardOutput::Buffer::Buffer() {
    setp(bytes_.data(), bytes_.data() + bytes_.size());
}

void StandardOutput::Buffer::writeAll(const char* data, std::size_t size) {
    while (size > 0) {
        const auto n = ::write(STDOUT_FILENO, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw WriteFailure(std::strerror(errno));
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void StandardOutput::Buffer::flushAll() {
    const auto used = static_cast<std::size_t>(pptr() - pbase());
    // Emptied first, so that a failed write is not tried again on the way out.
    setp(bytes_.data(), bytes_.data() + bytes_.size());
    writeAll(bytes_.data(), used);
}

StandardOutput::Buffer::int_type StandardOutput::Buffer::overflow(int_type c) {
    flushAll();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize StandardOutput::Buffer::xsputn(const char* data, std::streamsize size) {
    const auto wanted = static_cast<std::size_t>(size);
    if (wanted <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), data, wanted);
        pbump(static_cast<int>(wanted));
        return size;
    }
    flushAll();
    if (wanted < bytes_.size()) {
        std::memcpy(pptr(), data, wanted);
        pbump(static_cast<int>(wanted));
    } else {
        writeAll(data, wanted);
    }
    return size;
}

int StandardOutput::Buffer::sync() {
    flushAll();
    return 0;
}

// With badbit among the exceptions, the stream lets the buffer's WriteFailure through as it is.
StandardOutput::StandardOutput() : std::ostream(&buffer_) {
    exceptions(std::ios::badbit);
}

void StandardOutput::finish() {
    buffer_.flushAll();
}

} // namespace enamedb
