#pragma once

#include "TarnAlarm.h"
#include "storage/SqlStore.h"

#include <QList>

// The alarm settings of device channels in "alarmSetting.db" of the user's
// data folder: one row per device, channel and alarm type. The alarm-setting
// cache of the data store keeps them in memory and saves through this store.
// A channel's twelve rows are written in one transaction, so a channel has
// all of them or none.
class CAlarmManager : public tarn::storage::SqlStore {
public:
    static CAlarmManager* Instance();
    static void Uninstance();

    CAlarmManager();
    ~CAlarmManager() override;

    // Inserts the channel's twelve rows: true when all were written, false
    // with none written.
    bool insertAlarm(const AlarmSettings* settings);
    // Rewrites the channel's rows from the entries; a channel without rows
    // stays without. False, with nothing changed, when a statement failed.
    bool updateAlarm(const AlarmSettings* settings);
    bool removeAlarm(int deviceId, int channel);
    // Deletes every row of the device. True.
    bool removeAlarmByID(int deviceId);
    // Fills the entries that have a row; the others keep what they held. True.
    bool selectAlarm(int deviceId, int channel, AlarmSettings* settings);

    // Every stored channel, ordered by device and channel, each built from
    // its default state (defaultAlarmSettings) with the stored entries over
    // it. False when the table cannot be read.
    bool readAllAlarm(QList<AlarmSettings>& settings);

protected:
    bool createTables(tarn::storage::SqlSession& session) override;
};

// A channel's settings in their default state: entry k has Type k, Sound 1,
// ShowTime and RecordTime 20, IgnoredSecond 5, the span 0 to 86399, and 0 or
// an empty text everywhere else.
AlarmSettings defaultAlarmSettings(int deviceId, int channel);
