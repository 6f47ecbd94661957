// Stands in for libmdb.so.3 without any of its functions.
extern "C" int ename_unloadable_mdb_marker() {
    return 0;
}
