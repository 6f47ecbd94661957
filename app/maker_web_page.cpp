#include "app/maker_web_page.h"

#include "maker_host.h"

namespace ename::app {

QUrl makerWebPage() {
    return QUrl(QLatin1String(kMakerPage), QUrl::StrictMode);
}

} // namespace ename::app
