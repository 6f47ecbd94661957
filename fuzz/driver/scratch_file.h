#pragma once

// The file a fuzzer's input is written to before the program's own read path opens it, as the
// program opens a database: by its path.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace ename::fuzz {

// One file per process, since libFuzzer's workers run side by side; it is removed when the
// process ends. `prefix` names the fuzzer in the file's name.
const QString& scratchFile(const char* prefix);

// Writes the input to the scratch file and returns it as bytes; aborts when the write fails,
// which is the machine's fault, not the input's, so the run stops rather than mislead.
QByteArray writeScratchFile(const char* prefix, const std::uint8_t* data, std::size_t size);

} // namespace ename::fuzz
