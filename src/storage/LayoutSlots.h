#pragma once

#include "TarnTour.h"
#include "storage/SqlStore.h"

#include <optional>

namespace tarn::storage {

// The 64 window rows of a tour project or view layout in a ProjectVideo
// table: one row per window, keyed by the project's key column and WndNo.
// Callers hold a transaction around a write, so that a project has all of
// its rows or none.
struct LayoutSlotTable {
    const char* keyColumn;   // "ProjectIndex" or "ProjectID"
    const char* groupColumn; // "GroupID", or null when the table has none
};

// Replaces the project's rows by one row per window.
bool writeLayoutSlots(SqlSession& db, const LayoutSlotTable& table, int key,
    const tagTarn_WindowSlot (&slots)[kTarnLayoutWindowCount], std::optional<int> group);

// Fills the slots that have a row; rows with a WndNo outside 0 to 63 have no
// slot and are skipped. Slots without a row are left as they are.
bool readLayoutSlots(SqlSession& db, const LayoutSlotTable& table, int key,
    tagTarn_WindowSlot (&slots)[kTarnLayoutWindowCount]);

// Deletes the rows whose column holds the value.
bool deleteLayoutSlots(SqlSession& db, const char* column, int value);

} // namespace tarn::storage
