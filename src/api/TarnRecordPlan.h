#pragma once

// The records of the record-plan store (RecordPlanManager.h): which device
// channels a recording client records, into which of its 36 windows, and at
// which times of the week. Both cross the exported interface by value and by
// pointer, so their layouts are fixed: the static_asserts below hold them.
//
// Texts are zero-terminated local 8-bit text. A text read from the store is
// cut to its field less one byte and always ends with a terminator.

#include <cstddef>
#include <cstdint>

// A plan has at most this many slots; slot n (row id n) is recorded in window n - 1.
inline constexpr int kTarnRecordPlanSlots = 36;

// A cleared slot keeps its row and holds this device id and channel.
inline constexpr std::int64_t kTarnRecordPlanNoDevice = -1;
inline constexpr std::int32_t kTarnRecordPlanNoChannel = -1;

// Where a lookup with a `source` argument answers from.
enum Tarn_RecordPlanSource : int {
    Tarn_RecordPlanFromDatabase = 0, // the database: the management client's view
    Tarn_RecordPlanFromMemory = 1,   // the in-memory copy: the recording client's view after its reloads
};

// The change flag RecordPlan/RecordPlanType in the application folder's
// config.ini (docs/record-plans.md). No code writes 2.
enum Tarn_RecordPlanChange : int {
    Tarn_RecordPlanIdle = 0,         // the management worker may write the next queued record
    Tarn_RecordPlanSlotsChanged = 1, // the recording client is to reload its slots
    Tarn_RecordPlanTimesChanged = 3, // the recording client is to reload its times
    Tarn_RecordPlanTakenOver = 4,    // the recording client has reloaded
};

// One plan slot: a device channel assigned to a recording window.
struct tagTarn_RecordPlanDevice {
    std::int64_t ID;       // row id of the slot, 1 to 36 in use
    std::int64_t DeviceID; // id in the data store's device list; -1 in a cleared slot
    char Name[64];
    char Address[64];
    std::int32_t Port;
    char CloudID[64];
    char MAC[32];
    char UserName[64];
    // The clear text when the host fills the record. A record handed out by
    // the store carries the stored (enciphered, hex) form instead; handing it
    // back unchanged keeps the stored password as it is.
    char Password[64];
    std::int32_t RecordChannel; // from 0; -1 in a cleared slot
    char ChannelName[64];
    std::int32_t StreamType; // greater than 0 for the main stream
    std::int32_t DeviceType;
    std::int32_t LoginType;
    std::int32_t VendorType;
    std::int32_t RecordLen;      // the host's value, stored and returned unchanged
    std::int32_t AlarmRecordLen; // the host's value, stored and returned unchanged
};
using Tarn_RecordPlanDevice = tagTarn_RecordPlanDevice;

static_assert(sizeof(tagTarn_RecordPlanDevice) == 464);
static_assert(offsetof(tagTarn_RecordPlanDevice, Name) == 16);
static_assert(offsetof(tagTarn_RecordPlanDevice, Address) == 80);
static_assert(offsetof(tagTarn_RecordPlanDevice, Port) == 144);
static_assert(offsetof(tagTarn_RecordPlanDevice, CloudID) == 148);
static_assert(offsetof(tagTarn_RecordPlanDevice, MAC) == 212);
static_assert(offsetof(tagTarn_RecordPlanDevice, UserName) == 244);
static_assert(offsetof(tagTarn_RecordPlanDevice, Password) == 308);
static_assert(offsetof(tagTarn_RecordPlanDevice, RecordChannel) == 372);
static_assert(offsetof(tagTarn_RecordPlanDevice, ChannelName) == 376);
static_assert(offsetof(tagTarn_RecordPlanDevice, StreamType) == 440);
static_assert(offsetof(tagTarn_RecordPlanDevice, AlarmRecordLen) == 460);

inline constexpr int kTarnRecordPlanDays = 7;
inline constexpr int kTarnRecordPlanPeriods = 6;
// The day argument of updateRecordPlanTime that selects all seven days.
inline constexpr int kTarnRecordPlanAllDays = -1;

// One recording period of a day. The store keeps the host's values as they are.
struct tagTarn_RecordPlanPeriod {
    std::int32_t RecordType;
    std::int32_t StartTime;
    std::int32_t EndTime;
};

struct tagTarn_RecordPlanDay {
    std::int32_t PeriodNum; // periods in use
    tagTarn_RecordPlanPeriod Periods[kTarnRecordPlanPeriods];
};

// The weekly plan of one device channel. Which weekday index 0 is, is the
// host's convention.
struct tagTarn_RecordPlanTime {
    std::int64_t DeviceID;
    std::int32_t Channel;
    tagTarn_RecordPlanDay Days[kTarnRecordPlanDays];
};
using Tarn_RecordPlanTime = tagTarn_RecordPlanTime;

static_assert(sizeof(tagTarn_RecordPlanPeriod) == 12);
static_assert(sizeof(tagTarn_RecordPlanDay) == 76);
static_assert(sizeof(tagTarn_RecordPlanTime) == 544);
static_assert(offsetof(tagTarn_RecordPlanTime, Channel) == 8);
static_assert(offsetof(tagTarn_RecordPlanTime, Days) == 12);
