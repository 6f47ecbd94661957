// libFuzzer target: any bytes as config/ename.dat, through everything a submit does. A crash,
// a hang (libFuzzer's -timeout), a leak or a changed input file is a finding.

#include "submit_driver.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

// One scratch file per process: libFuzzer's workers run side by side.
const QString& scratchFile() {
    static const QString path = [] {
        const QString file = QDir::temp().filePath(
            QStringLiteral("ename-fuzz-%1.dat").arg(static_cast<qint64>(::getpid())));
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
    (void)ename::fuzz::submitEveryTable(scratchFile());
    QFile file(scratchFile());
    if (!file.open(QIODevice::ReadOnly) || file.readAll() != input)
        std::abort(); // reading a database must never write to it
    return 0;
}
