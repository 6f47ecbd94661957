#pragma once

// A connection and query on a database file named on enamedb's command line, set up as the
// program sets up its own.

#include "data_access/TADOConnection.h"
#include "data_access/TADOQuery.h"
#include "tools/command_line.h"

#include <memory>

namespace enamedb {

struct DatabaseSession {
    ename::data_access::TADOConnection connection;
    ename::data_access::TADOQuery query;

    // The password from --password-file, or the build's setting.
    DatabaseSession(const std::string& file, const CommandLine& commandLine);
};

// A table name as a bracketed identifier, so that it cannot change the statement; throws
// UsageError for a name the brackets cannot hold.
QString selectAllFrom(const QString& table);

} // namespace enamedb
