#include "app/program_file.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <unistd.h>
#include <vector>

namespace ename::app {

namespace {

constexpr const char* kProgramLink = "/proc/self/exe";
// Far beyond any path the system reports through its links (it gives up past a page).
constexpr std::size_t kLongestLink = std::size_t{1} << 16;

std::optional<QByteArray> linkTarget(const char* link) {
    // readlink cuts without a word: a result that fills the buffer may have been cut.
    for (std::size_t size = 256; size <= kLongestLink; size *= 2) {
        std::vector<char> buffer(size);
        const ssize_t length = ::readlink(link, buffer.data(), buffer.size());
        if (length <= 0)
            return std::nullopt;
        if (static_cast<std::size_t>(length) < buffer.size())
            return QByteArray(buffer.data(), static_cast<qsizetype>(length));
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> programFilePath() {
    return filePathFromLink(kProgramLink);
}

std::optional<QString> filePathFromLink(const char* link) {
    const auto bytes = linkTarget(link);
    if (!bytes)
        return std::nullopt;
    QString path = QString::fromUtf8(*bytes);
    if (path.toUtf8() != *bytes)
        return std::nullopt;
    return path;
}

QString programFileName() {
    if (const auto bytes = linkTarget(kProgramLink))
        return QString::fromUtf8(bytes->mid(bytes->lastIndexOf('/') + 1));
    const QString fromQt = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (!fromQt.isEmpty() || QCoreApplication::arguments().isEmpty())
        return fromQt;
    return QFileInfo(QCoreApplication::arguments().constFirst()).fileName();
}

} // namespace ename::app
