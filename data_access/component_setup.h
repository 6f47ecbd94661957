#pragma once

// The settings the window's stored layout gives its two data-access components, for every
// owner of such a pair: the window, enamedb and the tests set them up here, so that none of
// them reads the database differently.

#include "data_access/TADOConnection.h"
#include "data_access/TADOQuery.h"

namespace ename::data_access {

// No login prompt, the Jet provider, the query on the connection. Touches no file; the
// description is the owner's to set, the window's when it is created.
void setUpComponents(TADOConnection& connection, TADOQuery& query);

} // namespace ename::data_access
