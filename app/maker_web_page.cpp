#include "maker_web_page.h"

#include "maker_host.h"

namespace ename {

QUrl makerWebPage() {
    return QUrl(QStringLiteral("http://") + QLatin1String(kMakerHost) +
                    QStringLiteral("/vortel/ename.php"),
                QUrl::StrictMode);
}

} // namespace ename
