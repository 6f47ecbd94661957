#pragma once

// The database definition page (page 0): which format a file is in, and the settings stored
// there, among them the database password. Shared by the writer and the reader.

#include "jet/jet_format.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace jet {

enum class FileFormat { NotJet, Jet3, Jet4, Ace };

struct HeaderInfo {
    FileFormat format = FileFormat::NotJet;
    std::uint16_t codePage = 0;
    std::uint32_t dbKey = 0;                // 0: pages are stored plain
    double creationDate = 0;                // OLE date
    std::optional<std::u16string> password; // nullopt: the file has none
};

// Decodes the start of a file. Anything shorter than the header, or without the Jet magic,
// is FileFormat::NotJet; the other fields are only filled for Jet 3 and Jet 4.
HeaderInfo decodeHeader(std::span<const std::uint8_t> fileStart);

struct HeaderSettings {
    std::u16string password; // empty: no password
    std::uint32_t dbKey = 0;
    double creationDate = 0;
    std::uint16_t codePage = 1252;
};

// Page 0 of a Jet 4 file. Throws PasswordError for a password the password rule refuses.
std::array<std::uint8_t, kPageSize> encodeHeader(const HeaderSettings& settings);

} // namespace jet
