#include "fuzz/driver/stored_password.h"

#include "jet/jet_header.h"

#include <QByteArray>
#include <QFile>
#include <cstdint>

namespace ename::fuzz {

std::string storedPassword(const QString& databaseFile) {
    QFile file(databaseFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray start = file.read(4096);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(start.constData());
    const auto header = jet::decodeHeader({bytes, static_cast<std::size_t>(start.size())});
    if (!header.password)
        return {};
    return QString::fromStdU16String(*header.password).toStdString();
}

} // namespace ename::fuzz
