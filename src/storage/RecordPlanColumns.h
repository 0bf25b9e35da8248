#pragma once

#include "storage/SqlStore.h"

#include <array>

namespace tarn::storage {

inline constexpr std::array<SqlColumn, 13> kPlanColumns{{
    {"Wnd", "INTEGER PRIMARY KEY AUTOINCREMENT"},
    {"Enable", "INTEGER NOT NULL"},
    {"DaysOfWeek", "INTEGER NOT NULL"},
    {"Begin", "INTEGER NOT NULL"},
    {"End", "INTEGER NOT NULL"},
    {"bDaysWeek", "INTEGER NOT NULL"},
    {"bMon", "INTEGER NOT NULL"},
    {"bTue", "INTEGER NOT NULL"},
    {"bWedn", "INTEGER NOT NULL"},
    {"bThur", "INTEGER NOT NULL"},
    {"bFri", "INTEGER NOT NULL"},
    {"bSat", "INTEGER NOT NULL"},
    {"bSun", "INTEGER NOT NULL"},
}};

} // namespace tarn::storage
