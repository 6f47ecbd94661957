#pragma once

#include <QUrl>

namespace ename {

// The page of the maker's web site that the desktop is asked to open when the window closes:
// "http://" + the build's maker host + "/vortel/ename.php".
QUrl makerWebPage();

} // namespace ename
