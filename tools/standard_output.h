#pragma once

// Standard output with every write checked: a write the descriptor refuses throws WriteFailure
// at once, so that a dump into a full disk or a closed pipe stops there and fails, rather than
// reading on and exiting 0. std::cout checks nothing that reaches it.

#include <array>
#include <ostream>
#include <streambuf>

namespace enamedb {

class StandardOutput : public std::ostream {
public:
    StandardOutput();
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    // Writes out what is buffered; throws WriteFailure. A command's output is written only once
    // this has returned.
    void finish();

private:
    class Buffer : public std::streambuf {
    public:
        Buffer();
        void flushAll();

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* data, std::streamsize size) override;
        int sync() override;

    private:
        void writeAll(const char* data, std::size_t size);
        std::array<char, 65536> bytes_{};
    };

    Buffer buffer_;
};

} // namespace enamedb
