#pragma once

// The name of a temporary file beside the file it is to replace: that file's name, a dot and a
// random part ("out.dat.x3Kq9Z"), so that a file left behind still says whose it is. Where the
// whole would be longer than the folder takes, the replaced name is cut (between two characters)
// so that it fits: any name the folder takes as an output also gives a temporary name.

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

inline constexpr std::size_t kRandomPartLength = 6;

// nameMax: the longest name the folder takes, in bytes (pathconf's NAME_MAX); random: the random
// part, kRandomPartLength characters.
std::string temporaryName(std::string_view replaced, std::size_t nameMax, std::string_view random);

// A fresh random part: letters and digits from the system's random source.
std::string randomPart();

} // namespace base
