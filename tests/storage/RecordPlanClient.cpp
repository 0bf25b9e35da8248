// One client of a record-plan installation, as a host builds it: only the
// shared library and its installed headers. Both roles run on the
// application folder given by TARN_APP_DIR.
//
//   record_plan_client manage   the management client: queues a plan of 36
//                               slots and one weekly time; on the line
//                               "change" from stdin it moves slot 5 to
//                               another channel with a new time; ends on
//                               "quit" or the end of stdin.
//   record_plan_client record   the recording client: runs its change check
//                               and prints "first" once its lookups give the
//                               first plan and "second" once they give the
//                               changed one, then ends (exit 1 after a minute
//                               without).
#include "RecordPlanManager.h"
#include "TarnClient.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr auto kCheckPace = 20ms;
constexpr auto kPatience = 60s;
constexpr long kChangedDevice = 105;
constexpr int kChangedSlot = 5;
constexpr int kFirstChannel = 0;
constexpr int kSecondChannel = 2;
constexpr int kFirstStart = 3600;
constexpr int kSecondStart = 7200;

tagTarn_RecordPlanDevice slot(int id, int channel)
{
    tagTarn_RecordPlanDevice record{};
    record.ID = id;
    record.DeviceID = 100 + id;
    record.RecordChannel = channel;
    record.Port = 34567;
    record.StreamType = 1;
    std::snprintf(record.Name, sizeof record.Name, "camera %d", id);
    std::strcpy(record.Address, "10.0.0.5");
    std::strcpy(record.UserName, "admin");
    std::strcpy(record.Password, "pw");
    return record;
}

tagTarn_RecordPlanTime weekOf(long device, int channel, int start)
{
    tagTarn_RecordPlanTime time{};
    time.DeviceID = device;
    time.Channel = channel;
    for (tagTarn_RecordPlanDay& day : time.Days) {
        day.PeriodNum = 1;
        day.Periods[0] = {1, start, start + 600};
    }
    return time;
}

void queuePlan(CRecordPlanManager& store, int changedChannel, int start)
{
    for (int id = 1; id <= kTarnRecordPlanSlots; ++id) {
        const tagTarn_RecordPlanDevice record = slot(id, id == kChangedSlot ? changedChannel : kFirstChannel);
        store.AddPendingDevice(&record);
    }
    const tagTarn_RecordPlanTime time = weekOf(kChangedDevice, changedChannel, start);
    store.AddPendingTime(&time);
}

void checkOnce(CRecordPlanManager& store)
{
    store.StartCheckRecordChangeTypeThread();
    store.StopCheckRecordChangeTypeThread();
    std::this_thread::sleep_for(kCheckPace);
}

// Whether the recording client's own lookups give the plan of this channel.
bool recordsPlan(CRecordPlanManager& store, int channel, int otherChannel, int start)
{
    tagTarn_RecordPlanTime time{};
    return store.isDeviceChannelNeedRecordByDeviceIDandChannel(
               kChangedDevice, channel, Tarn_RecordPlanFromMemory)
        == kChangedSlot
        && store.isDeviceChannelNeedRecordByDeviceIDandChannel(
               kChangedDevice, otherChannel, Tarn_RecordPlanFromMemory)
        == 0
        && store.getRecordPlanTimeByIDandChannel(&time, kChangedDevice, channel, Tarn_RecordPlanFromMemory)
        == 1
        && time.Days[6].Periods[0].StartTime == start;
}

int manage(CRecordPlanManager& store)
{
    std::atomic<bool> change{false};
    std::atomic<bool> quit{false};
    std::thread input([&] {
        std::string line;
        while (std::getline(std::cin, line) && line != "quit")
            change = change || line == "change";
        quit = true;
    });
    queuePlan(store, kFirstChannel, kFirstStart);
    store.start();
    bool changed = false;
    while (!quit) {
        if (change && !changed) {
            queuePlan(store, kSecondChannel, kSecondStart);
            changed = true;
        }
        checkOnce(store);
    }
    input.join();
    store.stop();
    return 0;
}

int record(CRecordPlanManager& store)
{
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    bool first = false;
    while (std::chrono::steady_clock::now() < deadline) {
        checkOnce(store);
        if (!first && recordsPlan(store, kFirstChannel, kSecondChannel, kFirstStart)) {
            first = true;
            std::printf("first\n");
            std::fflush(stdout);
        }
        if (first && recordsPlan(store, kSecondChannel, kFirstChannel, kSecondStart)) {
            std::printf("second\n");
            std::fflush(stdout);
            return 0;
        }
    }
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::string role = argc == 2 ? argv[1] : "";
    if (role != "manage" && role != "record")
        return 2;
    Tarn_Client_Init(
        nullptr, nullptr, nullptr, role == "manage" ? TarnClientType_Arden : TarnClientType_RecordPlan);
    CRecordPlanManager* store = CRecordPlanManager::Instance();
    const int result = role == "manage" ? manage(*store) : record(*store);
    CRecordPlanManager::Uninstance();
    Tarn_Client_UnInit();
    return result;
}
