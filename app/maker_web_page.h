#pragma once

#include <QUrl>

namespace ename::app {

// The page of the maker's web site that the desktop is asked to open when the window closes:
// the build's ENAME_MAKER_PAGE, "http://" + its maker host + "/vortel/ename.php".
QUrl makerWebPage();

} // namespace ename::app
