#include "jet/jet_text.h"

namespace jet {

namespace {

// The stored form's UTF-16 units, each handed to units.unit in order; returns units after the
// last. Units are taken and given back by value, so that where they write stays in a register.
template <typename Units> Units walkUnits(std::span<const std::uint8_t> stored, Units units) {
    const std::size_t size = stored.size();
    const bool oneByteForm = size >= 2 && stored[0] == 0xFF && stored[1] == 0xFE;
    if (!oneByteForm) {
        for (std::size_t i = 0; i + 1 < size; i += 2)
            units.unit(static_cast<char16_t>(stored[i] | (stored[i + 1] << 8)));
        return units;
    }
    bool oneByte = true;
    for (std::size_t i = 2; i < size;) {
        if (stored[i] == 0x00) {
            oneByte = !oneByte;
            ++i;
        } else if (oneByte) {
            units.unit(static_cast<char16_t>(stored[i]));
            ++i;
        } else if (i + 1 < size) {
            units.unit(static_cast<char16_t>(stored[i] | (stored[i + 1] << 8)));
            i += 2;
        } else {
            break;
        }
    }
    return units;
}

class Utf16Units {
public:
    explicit Utf16Units(char16_t* out) : out_(out) {}
    void unit(char16_t u) { *out_++ = u; }
    char16_t* end() const { return out_; }

private:
    char16_t* out_;
};

// UTF-16 units to UTF-8, a high surrogate held until the unit after it shows whether it pairs.
// A stored byte never becomes more than two bytes of UTF-8: a one-byte character at most two, a
// UTF-16 unit (two bytes) at most three, a pair (four) four, a lone surrogate one.
class Utf8Units {
public:
    explicit Utf8Units(char* out) : out_(out) {}

    void unit(char16_t u) {
        if (high_ != 0) {
            if (u >= 0xDC00 && u <= 0xDFFF) {
                const char32_t cp = 0x10000 + ((char32_t(high_) - 0xD800) << 10) + (u - 0xDC00);
                high_ = 0;
                *out_++ = static_cast<char>(0xF0 | (cp >> 18));
                *out_++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
                *out_++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                *out_++ = static_cast<char>(0x80 | (cp & 0x3F));
                return;
            }
            lone();
        }
        if (u < 0x80) {
            *out_++ = static_cast<char>(u);
        } else if (u < 0x800) {
            *out_++ = static_cast<char>(0xC0 | (u >> 6));
            *out_++ = static_cast<char>(0x80 | (u & 0x3F));
        } else if (u >= 0xD800 && u <= 0xDBFF) {
            high_ = u;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            lone();
        } else {
            *out_++ = static_cast<char>(0xE0 | (u >> 12));
            *out_++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            *out_++ = static_cast<char>(0x80 | (u & 0x3F));
        }
    }

    char* end() {
        if (high_ != 0)
            lone();
        return out_;
    }

private:
    void lone() {
        *out_++ = '?';
        high_ = 0;
    }

    char* out_;
    char16_t high_ = 0;
};

} // namespace

std::size_t decodeJetTextInto(std::span<const std::uint8_t> stored, char16_t* out) {
    return static_cast<std::size_t>(walkUnits(stored, Utf16Units(out)).end() - out);
}

void appendJetTextUtf8(std::span<const std::uint8_t> stored, std::string& out) {
    // A Text value (at most 255 characters, 510 bytes) is decoded on the stack and copied once,
    // rather than into room in out that would first be filled with zeros.
    constexpr std::size_t kStackBytes = 1024;
    if (2 * stored.size() <= kStackBytes) {
        char bytes[kStackBytes];
        out.append(bytes, walkUnits(stored, Utf8Units(bytes)).end());
        return;
    }
    const std::size_t start = out.size();
    out.resize(start + 2 * stored.size());
    char* const end = walkUnits(stored, Utf8Units(out.data() + start)).end();
    out.resize(static_cast<std::size_t>(end - out.data()));
}

} // namespace jet
