#pragma once

// Whole files as strings, for tests that write their inputs and read the tools' outputs.

#include <filesystem>
#include <string>

namespace ename::test {

void writeText(const std::filesystem::path& path, const std::string& text);

// The file's bytes; empty when it cannot be read.
std::string readText(const std::filesystem::path& path);

} // namespace ename::test
