#pragma once

// The record-plan store: the plan that a management client edits and a
// recording client of the same installation records by. Both processes load
// this library (the client type given to Tarn_Client_Init tells them apart:
// TarnClientType_Arden manages, TarnClientType_RecordPlan records) and share
// two files (docs/record-plans.md):
//
//   recordplan.db   the plan: table Devices, up to 36 slots (slot n is
//                   recorded in window n - 1), and table Time, the weekly
//                   periods of each device channel, one row per weekday;
//   config.ini      RecordPlan/RecordPlanType, the change flag by which the
//                   management client's worker tells the recording client
//                   to reload (0 idle, 1 slots changed, 3 times changed,
//                   4 taken over).
//
// The database lies in the current user's data folder when a user is set at
// the store's creation, else in the application folder; the tables are made
// for a local account only.
//
// Threads: every operation may be called from any thread. The store's own
// thread (QThread::start) is the worker that writes what the host queued;
// the check thread runs one change check per StartCheckRecordChangeTypeThread.
// Deleting the store (Uninstance) stops and joins both first.
//
// Blocking: the operations run their statements on the caller's thread; a
// statement waits up to 5 s while the other client holds the database.
//
// Sources: the lookups with a `source` argument answer from the in-memory
// copy for 1 (the recording client's view, as of its last reload) and from
// the database for 0 (the management client's view); any other value gives
// false or 0 without looking.
//
// Results: the bool operations give true when every statement they needed
// succeeded; on false the in-memory copy is as it was. Failures are also
// written to the error log. Nothing here calls the host's message callback
// except an open that fails (type 7, code 0, the database's error text).

#include "TarnExport.h"
#include "TarnRecordPlan.h"

#include <QThread>

#include <memory>

namespace tarn {
template <typename T> class SingletonSlot;
}

class TARN_EXPORT CRecordPlanManager : public QThread {
    Q_OBJECT

public:
    // The store, created on first call, on the user data folder of that
    // moment. Safe from any thread.
    static CRecordPlanManager* Instance();
    // Stops and joins the store's threads, then deletes it. The next
    // Instance() makes a new one.
    static void Uninstance();

    CRecordPlanManager(const CRecordPlanManager&) = delete;
    CRecordPlanManager& operator=(const CRecordPlanManager&) = delete;

    // 0 creates table Devices, 1 table Time; another value, an existing
    // table or an account that is not local changes nothing.
    void CreateTable(int which);

    // ----- Slots (table Devices) -----

    // Writes the slot: rewrites the row of the record's ID when it exists,
    // else adds a row and writes the id the database gave into record->ID.
    // The password is stored enciphered; a password that is the stored form
    // handed out for that row stays as it is. The in-memory copy then holds
    // the slot. False for null or a failed statement.
    bool insertDevice(tagTarn_RecordPlanDevice* record);
    // Rewrites the row of the record's ID (which may so change its device
    // and channel). False for null, a failed statement or no such row.
    bool updateDevice(tagTarn_RecordPlanDevice* record);
    // Deletes every row of the record's device and channel, and drops the
    // in-memory slot whose ID, DeviceID and RecordChannel all match. True
    // also when nothing matched; false for null or a failed statement.
    bool removeDevice(tagTarn_RecordPlanDevice* record);
    // Replaces the in-memory slots with the first 36 rows by id (texts cut
    // to their fields, the password in its stored form). For a client type
    // other than 0 and 1 the copy is emptied instead. False, with the copy
    // as it was, when the table cannot be read.
    bool readAllDevices();
    // Copies the assigned in-memory slots (DeviceID 1 or more) in slot order
    // into `out`, which must hold 36 records; the int is not used. Returns
    // the count, 0 for null.
    int getAllRecordPlanDevices(tagTarn_RecordPlanDevice* out, int unused);
    // Whether any slot holds the device.
    bool isExistingDeviceOnRecordPlanByID(long deviceId, int source);
    // The row id of the first slot that records the device channel, or 0.
    int isDeviceChannelNeedRecordByDeviceIDandChannel(long deviceId, int channel, int source);
    // Whether the last in-memory slot of the device channel has a StreamType above 0.
    bool getStreamTypeByDeviceIDandChannel(long deviceId, int channel);

    // ----- Weekly times (table Time) -----

    // Writes all seven days of the record, each day's row rewritten when it
    // exists and added otherwise, in one transaction. The in-memory copy is
    // not touched. False for null or a failed statement (nothing written).
    bool insertRecordPlanTime(tagTarn_RecordPlanTime* record);
    // Rewrites the existing row of one day (0 to 6), or of all seven for -1
    // in one transaction; a day without a row is left without one. False for
    // another day, null or a failed statement (nothing written).
    bool updateRecordPlanTime(tagTarn_RecordPlanTime* record, int day);
    // Deletes the rows of the record's device channel. False for null or a
    // failed statement.
    bool removeRecordPlanTime(tagTarn_RecordPlanTime* record);
    // Clears every in-memory slot of the device in the database (device id
    // and channel -1, the row kept) and deletes the times of those channels,
    // in one transaction, then reloads the slots (readAllDevices). False
    // when the transaction or the reload failed.
    bool removeRecordPlanTimeByID(long deviceId);
    // Merges every row into the in-memory times: a device channel or day
    // without a row keeps what it had; a row whose WeekDay is outside 0..6
    // is skipped. True when at least one row was taken.
    bool readAllRecordPlanTime();
    // Copies the weekly plan of the device channel into `out`: 1 found, 0
    // not. Source 0 fills only the days that have a row (`out` is not
    // cleared first).
    int getRecordPlanTimeByIDandChannel(tagTarn_RecordPlanTime* out, long deviceId, int channel, int source);

    // ----- Queues of the worker -----

    // Queue a copy of the record for the worker, which writes it with
    // insertDevice or insertRecordPlanTime once the change flag is 0. False
    // for null.
    bool AddPendingDevice(const tagTarn_RecordPlanDevice* record);
    bool AddPendingTime(const tagTarn_RecordPlanTime* record);
    // Stages a slot for DealDevicesAboutLoginAndLogout, replacing one staged
    // under the same ID. False for null or an ID outside 1..36.
    bool StageDevice(const tagTarn_RecordPlanDevice* record);

    // ----- Worker and change check -----

    // Stops the worker (start() starts it): returns once it has ended, or
    // after 2000 ms. The worker closes the database as it ends; every later
    // statement of this store fails.
    void stop();
    // Starts one change check on the check thread; nothing while one runs.
    void StartCheckRecordChangeTypeThread();
    // Waits up to 1000 ms for a running check to end.
    void StopCheckRecordChangeTypeThread();
    // The check thread's function: runs CheckRecordChangeType on the store
    // given, if any. Returns 1.
    static unsigned long CheckRecordChangeTypeThread(void* store);
    // One change check on the calling thread. Management client: a flag of 4
    // or more, or below 0, becomes 0. Recording client: 4 becomes 0; 3
    // reloads the times and 1 the slots, and either then becomes 4.
    void CheckRecordChangeType();
    // The change flag, read from the file at each call (0 when absent).
    int GetRecordPlanType();
    // Writes the change flag to the file at once.
    void SetRecordPlanType(int value);

    // ----- Window actions -----

    // After a slot's record changed from `old` to `now` (either may be
    // null): another device, or `now` missing, closes window old->ID - 1;
    // the same device on another channel closes it and opens the new channel
    // in window now->ID - 1.
    void DealDevicesInfoByReadAllAgain(tagTarn_RecordPlanDevice* old, tagTarn_RecordPlanDevice* now);
    // Takes over the staged slots: closes the window of every in-memory slot
    // whose device is not staged, copies the staged slots over the in-memory
    // slots of the same ID, drops the in-memory slots without one, empties
    // the staging and has the data store reload its device list.
    void DealDevicesAboutLoginAndLogout();

protected:
    // The worker loop: sleeps until a record is queued, writes it once the
    // change flag is 0 (looking again every 200 ms while it is not) and
    // raises the flag after slot 36 and after each time record.
    void run() override;

private:
    friend class tarn::SingletonSlot<CRecordPlanManager>;
    struct Private;

    CRecordPlanManager();
    ~CRecordPlanManager() override;

    std::unique_ptr<Private> d;
};
