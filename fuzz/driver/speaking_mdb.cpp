// Stands in for libmdb.so.3 (put its folder first on LD_LIBRARY_PATH): every function goes on to
// the real library, and with ENAME_PLANTED_MDB_OUTPUT set, mdb_read_catalog,
// mdb_read_table_by_name, mdb_read_columns and mdb_fetch_row first write one byte, "X", where a
// damaged file makes libmdb write: "stdout" or "stderr" through stdio (buffered, as libmdb's dumps
// are), "descriptor" straight to descriptor 1. A planted fault: the fuzzer and the tests must find
// it, and no output of ours may hold the byte.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <glib.h>
#include <mdbtools.h>
#include <unistd.h>

namespace {

void* realLibrary() {
    static void* const handle = [] {
        void* loaded = ::dlopen(ENAME_REAL_LIBMDB, RTLD_NOW | RTLD_LOCAL);
        if (!loaded) {
            std::fprintf(stderr, "speaking libmdb: cannot load %s\n", ENAME_REAL_LIBMDB);
            std::abort();
        }
        return loaded;
    }();
    return handle;
}

template <typename Function> Function real(const char* name) {
    void* symbol = ::dlsym(realLibrary(), name);
    if (!symbol)
        std::abort();
    return reinterpret_cast<Function>(symbol);
}

void speak() {
    const char* where = std::getenv("ENAME_PLANTED_MDB_OUTPUT");
    if (!where)
        return;
    if (std::strcmp(where, "stdout") == 0)
        std::fputs("X", stdout);
    else if (std::strcmp(where, "stderr") == 0)
        std::fputs("X", stderr);
    else if (std::strcmp(where, "descriptor") == 0)
        (void)!::write(STDOUT_FILENO, "X", 1);
}

} // namespace

extern "C" {

MdbHandle* mdb_open_buffer(void* buffer, size_t len, MdbFileFlags flags) {
    static const auto f = real<decltype(&mdb_open_buffer)>("mdb_open_buffer");
    return f(buffer, len, flags);
}

void mdb_close(MdbHandle* mdb) {
    static const auto f = real<decltype(&mdb_close)>("mdb_close");
    f(mdb);
}

GPtrArray* mdb_read_catalog(MdbHandle* mdb, int type) {
    static const auto f = real<decltype(&mdb_read_catalog)>("mdb_read_catalog");
    speak();
    return f(mdb, type);
}

MdbTableDef* mdb_read_table_by_name(MdbHandle* mdb, gchar* table_name, int obj_type) {
    static const auto f = real<decltype(&mdb_read_table_by_name)>("mdb_read_table_by_name");
    speak();
    return f(mdb, table_name, obj_type);
}

GPtrArray* mdb_read_columns(MdbTableDef* table) {
    static const auto f = real<decltype(&mdb_read_columns)>("mdb_read_columns");
    speak();
    return f(table);
}

int mdb_rewind_table(MdbTableDef* table) {
    static const auto f = real<decltype(&mdb_rewind_table)>("mdb_rewind_table");
    return f(table);
}

int mdb_bind_column(MdbTableDef* table, int col_num, void* bind_ptr, int* len_ptr) {
    static const auto f = real<decltype(&mdb_bind_column)>("mdb_bind_column");
    return f(table, col_num, bind_ptr, len_ptr);
}

int mdb_fetch_row(MdbTableDef* table) {
    static const auto f = real<decltype(&mdb_fetch_row)>("mdb_fetch_row");
    speak();
    return f(table);
}

void mdb_free_tabledef(MdbTableDef* table) {
    static const auto f = real<decltype(&mdb_free_tabledef)>("mdb_free_tabledef");
    f(table);
}

} // extern "C"
