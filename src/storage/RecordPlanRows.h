#pragma once

// The two tables of recordplan.db and the statements on them. Nothing here
// touches the in-memory copies; every function runs inside the caller's
// session, so several of them can share one transaction.

#include "TarnRecordPlan.h"
#include "storage/SqlStore.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarn::storage {

enum class RecordPlanTable { Devices = 0, Time = 1 };

class RecordPlanDatabase : public SqlStore {
public:
    RecordPlanDatabase();

    // Creates the table unless the account is not local (which is logged);
    // an existing table keeps its rows. False when there is no table to use.
    static bool createTable(SqlSession& session, RecordPlanTable table);

protected:
    bool createTables(SqlSession& session) override;
};

// Error-log lines of the store.
inline constexpr const char* kLogOpenFailed = "database recordplan open failed, last error = %1";
inline constexpr const char* kLogSlotStatementFailed = "database insert device failed, select* from devices";
inline constexpr const char* kLogRowInserted = "database insert device, result = %1";
inline constexpr const char* kLogTimeFailed = "database insert Time, result = 0";

// ----- Devices -----

enum class SlotRow { Missing, Present, Failed };
SlotRow findSlotRow(SqlSession& db, std::int64_t id);

// Writes the record into the row of its ID, or into a new row, and returns
// the slot as stored (its ID and the stored password form); nullopt when a
// statement failed, the password could not be enciphered, or (update only)
// there is no such row. Failures are logged.
std::optional<tagTarn_RecordPlanDevice> updateSlotRow(SqlSession& db, const tagTarn_RecordPlanDevice& record);
std::optional<tagTarn_RecordPlanDevice> insertSlotRow(SqlSession& db, const tagTarn_RecordPlanDevice& record);
// The update when the row of the record's ID exists, else the insert.
std::optional<tagTarn_RecordPlanDevice> writeSlotRow(SqlSession& db, const tagTarn_RecordPlanDevice& record);

// The first `limit` rows by id whose DeviceID and RecordChannel match the
// filter's (a part left empty matches every row). Nullopt, logged, when the
// select failed.
struct SlotFilter {
    std::optional<std::int64_t> deviceId;
    std::optional<std::int32_t> channel;
};
std::optional<std::vector<tagTarn_RecordPlanDevice>> selectSlotRows(
    SqlSession& db, const SlotFilter& filter, std::size_t limit = kTarnRecordPlanSlots);

bool deleteSlotRows(SqlSession& db, std::int64_t deviceId, std::int32_t channel);

// ----- Time -----

// Rows of the Time table: one day block of one device channel.
struct TimeRow {
    std::int64_t deviceId = 0;
    std::int32_t channel = 0;
    std::int32_t weekDay = 0;
    tagTarn_RecordPlanDay day{};
};

// Whether the day's row exists; nullopt when the select failed.
std::optional<bool> timeRowExists(SqlSession& db, const tagTarn_RecordPlanTime& record, int day);
bool insertTimeRow(SqlSession& db, const tagTarn_RecordPlanTime& record, int day);
bool updateTimeRow(SqlSession& db, const tagTarn_RecordPlanTime& record, int day);
// The rows of one device channel, or of all when none is given, in id order.
std::optional<std::vector<TimeRow>> selectTimeRows(
    SqlSession& db, std::optional<std::pair<std::int64_t, std::int32_t>> deviceChannel = std::nullopt);
bool deleteTimeRows(SqlSession& db, std::int64_t deviceId, std::int32_t channel);

bool isWeekDay(int day);

// Runs `write` in one transaction: true when it returned true and the
// commit succeeded; otherwise nothing of it stays.
template <typename Write> bool inTransaction(SqlSession& db, Write&& write)
{
    SqlTransaction transaction(db);
    return transaction.active() && write() && transaction.commit();
}

} // namespace tarn::storage
