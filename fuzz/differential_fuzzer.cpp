// libFuzzer target: any bytes as a database file; for every file our structural check accepts,
// our row reader and libmdb's must read the same tables, rows and values, but for the
// deliberate differences reader_comparison.h names. A difference aborts, naming the table, the
// row, the column and both values; so do a crash, a hang and a leak.

#include "reader_comparison.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// One scratch file per process: libFuzzer's workers run side by side.
const QString& scratchFile() {
    static const QString path = [] {
        const QString file = QDir::temp().filePath(
            QStringLiteral("ename-differential-%1.dat").arg(static_cast<qint64>(::getpid())));
        std::atexit([] { QFile::remove(scratchFile()); });
        return file;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile file(scratchFile());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(input) != input.size())
            std::abort(); // the machine's fault, not the input's; stop rather than mislead
    }
    const auto comparison = ename::fuzz::compareReaders(scratchFile());
    if (comparison.differences.empty())
        return 0;
    // A run with -close_fd_mask=2 loses this: scripts/fuzz runs a finding again without it.
    for (const auto& difference : comparison.differences)
        std::fprintf(stderr, "the readers differ: %s\n", difference.c_str());
    std::abort();
}
