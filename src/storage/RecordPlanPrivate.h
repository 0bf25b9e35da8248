#pragma once

// What CRecordPlanManager holds. Its duties live in files of their own:
// RecordPlanManager.cpp its life, RecordPlanSlots.cpp and RecordPlanTimes.cpp
// the two tables with their in-memory copies, RecordPlanWorker.cpp the worker
// and the change check, RecordPlanWindowActions.cpp the window actions.

#include "Global/MyThread.h"
#include "storage/RecordPlanManager.h"
#include "storage/RecordPlanRows.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

struct CRecordPlanManager::Private {
    // While records wait and the change flag is raised, the worker looks at
    // the flag this often; a stop ends the pause at once.
    static constexpr std::chrono::milliseconds kWorkerPace{200};
    static constexpr unsigned long kStopWaitMs = 2000;
    static constexpr unsigned long kCheckWaitMs = 1000;

    using TimeKey = std::pair<std::int64_t, std::int32_t>; // device id, channel

    tarn::storage::RecordPlanDatabase db;

    // Guards the two queues and the stop request; the worker waits on it.
    std::mutex queueMutex;
    std::condition_variable queueChanged;
    bool stopRequested = false;
    std::deque<tagTarn_RecordPlanDevice> pendingDevices;
    std::deque<tagTarn_RecordPlanTime> pendingTimes;

    // Guards the slots and the staged slots. No SQL runs under it.
    std::mutex deviceMutex;
    std::map<std::int64_t, tagTarn_RecordPlanDevice> slots;
    std::map<std::int64_t, tagTarn_RecordPlanDevice> staged;

    // Guards the times. No SQL runs under it.
    std::mutex timeMutex;
    std::map<TimeKey, tagTarn_RecordPlanTime> times;

    CMyThread checkThread;

    // Writes the slot's row in one transaction and, once it is in, puts the
    // slot as stored into the in-memory copy and its id into the record.
    using SlotWriter = std::optional<tagTarn_RecordPlanDevice> (*)(
        tarn::storage::SqlSession&, const tagTarn_RecordPlanDevice&);
    bool writeSlot(tagTarn_RecordPlanDevice& record, SlotWriter write);

    // Queues a copy for the worker and wakes it.
    template <typename Record> void enqueue(std::deque<Record>& queue, const Record& record)
    {
        {
            std::lock_guard lock(queueMutex);
            queue.push_back(record);
        }
        queueChanged.notify_all();
    }
    // Waits until a record is queued: true, or false once a stop is asked for.
    bool waitForWork();
    // Waits one pace of the worker: true, or false at once on a stop.
    bool pause();
    void requestStop();
};
