// The weekly times of the plan: table Time and its in-memory copy.
#include "storage/RecordPlanPrivate.h"

#include <array>

using namespace tarn::storage;

bool CRecordPlanManager::insertRecordPlanTime(tagTarn_RecordPlanTime* record)
{
    if (!record)
        return false;
    SqlSession db = d->db.session();
    return inTransaction(db, [&] {
        for (int day = 0; day < kTarnRecordPlanDays; ++day) {
            const std::optional<bool> exists = timeRowExists(db, *record, day);
            if (!exists)
                return false;
            if (!(*exists ? updateTimeRow(db, *record, day) : insertTimeRow(db, *record, day)))
                return false;
        }
        return true;
    });
}

bool CRecordPlanManager::updateRecordPlanTime(tagTarn_RecordPlanTime* record, int day)
{
    if (!record || (day != kTarnRecordPlanAllDays && !isWeekDay(day)))
        return false;
    const int first = day == kTarnRecordPlanAllDays ? 0 : day;
    const int last = day == kTarnRecordPlanAllDays ? kTarnRecordPlanDays - 1 : day;
    SqlSession db = d->db.session();
    return inTransaction(db, [&] {
        for (int index = first; index <= last; ++index) {
            if (!updateTimeRow(db, *record, index))
                return false;
        }
        return true;
    });
}

bool CRecordPlanManager::removeRecordPlanTime(tagTarn_RecordPlanTime* record)
{
    if (!record)
        return false;
    SqlSession db = d->db.session();
    return deleteTimeRows(db, record->DeviceID, record->Channel);
}

bool CRecordPlanManager::readAllRecordPlanTime()
{
    std::optional<std::vector<TimeRow>> rows;
    {
        SqlSession db = d->db.session();
        rows = selectTimeRows(db);
    }
    if (!rows)
        return false;
    bool taken = false;
    std::lock_guard lock(d->timeMutex);
    for (const TimeRow& row : *rows) {
        if (!isWeekDay(row.weekDay))
            continue;
        tagTarn_RecordPlanTime& cached = d->times[{row.deviceId, row.channel}];
        cached.DeviceID = row.deviceId;
        cached.Channel = row.channel;
        cached.Days[row.weekDay] = row.day;
        taken = true;
    }
    return taken;
}

int CRecordPlanManager::getRecordPlanTimeByIDandChannel(
    tagTarn_RecordPlanTime* out, long deviceId, int channel, int source)
{
    if (!out)
        return 0;
    if (source == Tarn_RecordPlanFromMemory) {
        std::lock_guard lock(d->timeMutex);
        const auto cached = d->times.find({deviceId, channel});
        if (cached == d->times.end())
            return 0;
        *out = cached->second;
        return 1;
    }
    if (source != Tarn_RecordPlanFromDatabase)
        return 0;
    std::optional<std::vector<TimeRow>> rows;
    {
        SqlSession db = d->db.session();
        rows = selectTimeRows(db, std::pair<std::int64_t, std::int32_t>(deviceId, channel));
    }
    if (!rows)
        return 0;
    // A day with several rows reads its first.
    std::array<bool, kTarnRecordPlanDays> filled{};
    int found = 0;
    for (const TimeRow& row : *rows) {
        if (!isWeekDay(row.weekDay) || filled[row.weekDay])
            continue;
        filled[row.weekDay] = true;
        out->DeviceID = deviceId;
        out->Channel = channel;
        out->Days[row.weekDay] = row.day;
        found = 1;
    }
    return found;
}
