#include "data_access/component_setup.h"

#include "data_access/connection_string.h"

namespace ename::data_access {

void setUpComponents(TADOConnection& connection, TADOQuery& query) {
    connection.setLoginPrompt(false);
    connection.setProvider(kJetProvider.toString());
    query.setConnection(&connection);
}

} // namespace ename::data_access
