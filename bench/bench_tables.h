#pragma once

// Name tables of a given size for the benchmarks: names of ordinary length, CJK meanings.

#include "jet/jet_writer.h"

#include <cstdio>
#include <string>

inline jet::Table benchNameTable(const std::string& name, int rows) {
    jet::Table table{name,
                     {{"name", jet::ColumnType::Text},
                      {"language", jet::ColumnType::Text},
                      {"mean", jet::ColumnType::Text}},
                     {}};
    table.rows.reserve(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        char n[16];
        std::snprintf(n, sizeof n, "Name%06d", i);
        table.rows.push_back({std::string(n), std::string("希伯来语"),
                              std::string("崇高的；光明的使者（亚伦）") + n});
    }
    return table;
}
