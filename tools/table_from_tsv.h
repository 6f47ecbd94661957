#pragma once

// Turns a TSV file into a table for the writer. The header names the columns, each optionally
// with its type: "name", "name:text", "name:text(40)", "name:memo", "name:long", "name:yesno".

#include "jet/jet_writer.h"
#include "tools/tsv.h"

#include <string>

namespace enamedb {

// Throws TsvError naming the file and line for a bad column type or a value that does not
// suit its column.
jet::Table tableFromTsv(const std::string& tableName, const TsvFile& tsv,
                        const std::string& sourceName);

} // namespace enamedb
