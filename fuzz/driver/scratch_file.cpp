#include "fuzz/driver/scratch_file.h"

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <unistd.h>

namespace ename::fuzz {

const QString& scratchFile(const char* prefix) {
    // Made before the handler that removes it is registered, so it is still there when the
    // handler runs at exit.
    static const QString path = QDir::temp().filePath(QStringLiteral("%1-%2.dat")
                                                          .arg(QString::fromLatin1(prefix))
                                                          .arg(static_cast<qint64>(::getpid())));
    static const bool removedAtExit = [] {
        return std::atexit([] { QFile::remove(path); }) == 0;
    }();
    (void)removedAtExit;
    return path;
}

QByteArray writeScratchFile(const char* prefix, const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QFile file(scratchFile(prefix));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(input) != input.size() || !file.flush())
        std::abort();
    return input;
}

} // namespace ename::fuzz
