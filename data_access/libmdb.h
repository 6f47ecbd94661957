#pragma once

// libmdb, the Jet reader, loaded when the first connection component is made rather than
// linked: a machine without it then gets our error box instead of a loader failure that a
// desktop user never sees.

#include "jet/jet_row_crack.h"

// glib.h first: libmdb 1.0.0's mdbtools.h (Debian 12) opens its extern "C" block before its own
// #include <glib.h>, which puts glib's C++ templates under C linkage and fails to compile; 1.0.1
// (Debian 13) opens it after its includes. Included here first, glib's header guard makes the
// later include inside the block a no-op, so both versions compile the same.
#include <glib.h>
#include <mdbtools.h>

namespace ename::data_access {

struct LibMdb {
    decltype(&::mdb_open_buffer) open_buffer = nullptr;
    decltype(&::mdb_close) close = nullptr;
    decltype(&::mdb_read_catalog) read_catalog = nullptr;
    decltype(&::mdb_read_table_by_name) read_table_by_name = nullptr;
    decltype(&::mdb_read_columns) read_columns = nullptr;
    decltype(&::mdb_rewind_table) rewind_table = nullptr;
    decltype(&::mdb_bind_column) bind_column = nullptr;
    decltype(&::mdb_fetch_row) fetch_row = nullptr;
    decltype(&::mdb_free_tabledef) free_tabledef = nullptr;

    // The loaded library, loading it on first use. Throws EOleException when it cannot be
    // loaded or lacks a function; the process keeps it loaded until it ends.
    static const LibMdb& instance();
};

// Where a column libmdb read from a table definition lies in a row, for our row crack.
jet::ColumnPlace columnPlaceOf(const MdbColumn& column);

} // namespace ename::data_access
