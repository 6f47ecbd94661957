#include "jet/jet_header.h"

#include "jet/little_endian.h"
#include "jet/password_rule.h"
#include "jet/rc4.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace jet {

namespace {

constexpr std::array<std::uint8_t, 4> kPageZeroStart{0x00, 0x01, 0x00, 0x00};
constexpr std::string_view kJetMagic{"Standard Jet DB\0", 16};
constexpr std::string_view kAceMagic{"Standard ACE DB\0", 16};

// Values the engine writes and whose meaning is unknown; readers expect them as they are.
constexpr std::array<std::uint8_t, 24> kMaskedBlockStart{
    0x00, 0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
    0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00};
constexpr std::size_t kUnknownFieldOffset = 0x6A;
constexpr std::uint32_t kUnknownFieldValue = 0x11A6;
constexpr std::uint32_t kSortOrderValue = 0x0409;
constexpr std::size_t kTrailerOffset = 0x98;
constexpr std::array<std::uint8_t, 8> kTrailer{0x54, 0x06, 0x00, 0x00, 0x34, 0x2e, 0x30, 0x00};

// The password field is further masked with the whole-day part of the creation date.
std::array<std::uint8_t, 4> passwordMask(double creationDate) {
    const auto days = static_cast<std::uint32_t>(static_cast<std::int32_t>(
        std::trunc(std::clamp(creationDate, -2147483648.0, 2147483647.0))));
    return {static_cast<std::uint8_t>(days), static_cast<std::uint8_t>(days >> 8),
            static_cast<std::uint8_t>(days >> 16), static_cast<std::uint8_t>(days >> 24)};
}

double readDouble(std::span<const std::uint8_t> bytes, std::size_t offset) {
    std::uint64_t raw = 0;
    for (std::size_t i = 0; i < 8; ++i)
        raw |= static_cast<std::uint64_t>(bytes[offset + i]) << (8 * i);
    return std::bit_cast<double>(raw);
}

void writeDouble(std::span<std::uint8_t> bytes, std::size_t offset, double value) {
    const auto raw = std::bit_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < 8; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(raw >> (8 * i));
}

std::optional<std::u16string> decodePassword(std::span<const std::uint8_t> field, bool unicode) {
    if (std::all_of(field.begin(), field.end(), [](std::uint8_t b) { return b == 0; }))
        return std::nullopt;
    std::u16string password;
    if (unicode) {
        for (std::size_t i = 0; i + 1 < field.size(); i += 2) {
            const auto unit = static_cast<char16_t>(field[i] | (field[i + 1] << 8));
            if (unit == 0)
                break;
            password.push_back(unit);
        }
    } else {
        for (const auto b : field) {
            if (b == 0)
                break;
            password.push_back(static_cast<char16_t>(b));
        }
    }
    return password;
}

} // namespace

HeaderInfo decodeHeader(std::span<const std::uint8_t> fileStart) {
    HeaderInfo info;
    constexpr std::size_t needed = kHeaderMaskedOffset + kHeaderMaskedLengthJet4;
    if (fileStart.size() < needed)
        return info;
    if (!std::equal(kPageZeroStart.begin(), kPageZeroStart.end(), fileStart.begin()))
        return info;
    const std::string_view magic(
        reinterpret_cast<const char*>(fileStart.data()) + kHeaderMagicOffset, kJetMagic.size());
    if (magic != kJetMagic && magic != kAceMagic)
        return info;

    const std::uint8_t version = fileStart[kHeaderVersionOffset];
    if (version == 0) {
        info.format = FileFormat::Jet3;
    } else if (version == 1 && magic == kJetMagic) {
        info.format = FileFormat::Jet4;
    } else {
        info.format = FileFormat::Ace;
        return info;
    }

    const std::size_t maskedLength =
        info.format == FileFormat::Jet4 ? kHeaderMaskedLengthJet4 : kHeaderMaskedLengthJet3;
    std::array<std::uint8_t, kHeaderMaskedOffset + kHeaderMaskedLengthJet4> page{};
    std::copy_n(fileStart.begin(), page.size(), page.begin());
    rc4Apply(kHeaderMaskKey, std::span(page).subspan(kHeaderMaskedOffset, maskedLength));

    info.codePage = readU16(page, kHeaderCodePageOffset);
    info.dbKey = readU32(page, kHeaderDbKeyOffset);
    if (info.format == FileFormat::Jet4) {
        info.creationDate = readDouble(page, kHeaderCreationDateOffset);
        auto field = std::span(page).subspan(kHeaderPasswordOffset, kHeaderPasswordLengthJet4);
        const auto mask = passwordMask(info.creationDate);
        for (std::size_t i = 0; i < field.size(); ++i)
            field[i] ^= mask[i % mask.size()];
        info.password = decodePassword(field, true);
    } else {
        info.password = decodePassword(
            std::span(page).subspan(kHeaderPasswordOffset, kHeaderPasswordLengthJet3), false);
    }
    return info;
}

std::array<std::uint8_t, kPageSize> encodeHeader(const HeaderSettings& settings) {
    checkPassword(settings.password);

    std::array<std::uint8_t, kPageSize> page{};
    std::copy(kPageZeroStart.begin(), kPageZeroStart.end(), page.begin());
    std::memcpy(page.data() + kHeaderMagicOffset, kJetMagic.data(), kJetMagic.size());
    writeU32(page, kHeaderVersionOffset, 1);
    std::copy(kMaskedBlockStart.begin(), kMaskedBlockStart.end(),
              page.begin() + kHeaderMaskedOffset);
    writeU16(page, kHeaderCodePageOffset, settings.codePage);
    writeU32(page, kHeaderDbKeyOffset, settings.dbKey);

    // "No password" is stored as the bare mask: a zero field would unmask to a bogus password.
    const auto mask = passwordMask(settings.creationDate);
    for (std::size_t i = 0; i < kHeaderPasswordLengthJet4; ++i) {
        std::uint8_t plain = 0;
        const std::size_t unit = i / 2;
        if (unit < settings.password.size())
            plain = static_cast<std::uint8_t>(settings.password[unit] >> (i % 2 == 0 ? 0 : 8));
        page[kHeaderPasswordOffset + i] = plain ^ mask[i % mask.size()];
    }
    writeU32(page, kUnknownFieldOffset, kUnknownFieldValue);
    writeU32(page, kHeaderSortOrderOffset, kSortOrderValue);
    writeDouble(page, kHeaderCreationDateOffset, settings.creationDate);
    std::copy(kTrailer.begin(), kTrailer.end(), page.begin() + kTrailerOffset);

    rc4Apply(kHeaderMaskKey, std::span(page).subspan(kHeaderMaskedOffset, kHeaderMaskedLengthJet4));
    return page;
}

} // namespace jet
