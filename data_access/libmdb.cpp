#include "data_access/libmdb.h"

#include "base/loaded_library.h"
#include "data_access/exceptions.h"

#include <QtGlobal>
#include <optional>

namespace ename::data_access {

namespace {

constexpr const char* kLibraryFile = ENAME_LIBMDB_SONAME;
// REGDB_E_CLASSNOTREG: what the platform reports when the data-access classes are missing.
constexpr std::int32_t kClassNotRegistered = static_cast<std::int32_t>(0x80040154u);

// libmdb's settings from the environment that change how it reads a Jet 4.0 file from memory:
// MDBOPTS turns on debugging output on standard error (and "use_index" a warning of its own),
// MDBICONV the character set of the names it gives us, which we take as UTF-8. It reads MDBOPTS
// lazily, once in each thread that calls it, so they go before the library is loaded.
constexpr const char* kSettingsFromTheEnvironment[] = {"MDBOPTS", "MDBICONV"};

[[noreturn]] void failToLoad() {
    throw EOleException(QStringLiteral("Error creating object.  Please verify that the name "
                                       "database library (%1) has been properly installed")
                            .arg(QString::fromLatin1(kLibraryFile)),
                        kClassNotRegistered, QStringLiteral("ename"));
}

template <typename Function>
void resolve(const base::LoadedLibrary& library, const char* name, Function& out) {
    void* symbol = library.function(name);
    if (!symbol)
        failToLoad();
    out = reinterpret_cast<Function>(symbol);
}

} // namespace

LibMdb LibMdb::load() {
    // Qt's own unset, which holds the lock Qt's readers of the environment take.
    for (const char* name : kSettingsFromTheEnvironment)
        qunsetenv(name);
    const std::optional<base::LoadedLibrary> handle = base::LoadedLibrary::load(kLibraryFile);
    if (!handle)
        failToLoad();
    LibMdb lib;
    // Only functions that both releases' libmdb export: mdb_init and mdb_exit, no-ops in 1.0.0
    // (Debian 12), are gone from Debian 13's libmdb3t64, so nothing here may call them.
    Functions& f = lib.functions_;
    resolve(*handle, "mdb_open_buffer", f.open_buffer);
    resolve(*handle, "mdb_read_catalog", f.read_catalog);
    resolve(*handle, "mdb_read_table_by_name", f.read_table_by_name);
    resolve(*handle, "mdb_read_columns", f.read_columns);
    resolve(*handle, "mdb_rewind_table", f.rewind_table);
    resolve(*handle, "mdb_bind_column", f.bind_column);
    resolve(*handle, "mdb_fetch_row", f.fetch_row);
    resolve(*handle, "mdb_close", lib.close_);
    resolve(*handle, "mdb_free_tabledef", lib.free_tabledef_);
    return lib;
}

jet::ColumnPlace columnPlaceOf(const MdbColumn& column) {
    return {static_cast<std::uint16_t>(column.col_num),
            column.is_fixed != 0,
            static_cast<std::uint16_t>(column.fixed_offset),
            static_cast<std::uint16_t>(column.col_size),
            static_cast<std::uint16_t>(column.var_col_num),
            static_cast<std::uint8_t>(column.col_type)};
}

const LibMdb& LibMdb::instance() {
    // A failed load is tried again by the next component: the library may have been
    // installed in the meantime.
    static std::optional<LibMdb> loaded;
    if (!loaded)
        loaded = load();
    return *loaded;
}

} // namespace ename::data_access
