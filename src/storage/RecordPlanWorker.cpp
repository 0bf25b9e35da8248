// The worker that writes the queued records, and the change check by which
// the two clients hand a changed plan over (docs/record-plans.md).
#include "Global/AppPaths.h"
#include "Global/DataCenter.h"
#include "TarnInit.h"
#include "storage/RecordPlanFlag.h"
#include "storage/RecordPlanPrivate.h"

#include <optional>

namespace {

template <typename Record> std::optional<Record> takeFront(std::deque<Record>& queue)
{
    if (queue.empty())
        return std::nullopt;
    Record record = queue.front();
    queue.pop_front();
    return record;
}

} // namespace

bool CRecordPlanManager::Private::waitForWork()
{
    std::unique_lock lock(queueMutex);
    queueChanged.wait(
        lock, [this] { return stopRequested || !pendingDevices.empty() || !pendingTimes.empty(); });
    return !stopRequested;
}

bool CRecordPlanManager::Private::pause()
{
    std::unique_lock lock(queueMutex);
    return !queueChanged.wait_for(lock, kWorkerPace, [this] { return stopRequested; });
}

void CRecordPlanManager::Private::requestStop()
{
    {
        std::lock_guard lock(queueMutex);
        stopRequested = true;
    }
    queueChanged.notify_all();
}

bool CRecordPlanManager::AddPendingDevice(const tagTarn_RecordPlanDevice* record)
{
    if (!record)
        return false;
    d->enqueue(d->pendingDevices, *record);
    return true;
}

bool CRecordPlanManager::AddPendingTime(const tagTarn_RecordPlanTime* record)
{
    if (!record)
        return false;
    d->enqueue(d->pendingTimes, *record);
    return true;
}

void CRecordPlanManager::run()
{
    while (d->waitForWork()) {
        // Until the recording client has taken the last change over, only the
        // file tells when it has: look again at the worker's pace.
        if (GetRecordPlanType() != Tarn_RecordPlanIdle) {
            if (!d->pause())
                break;
            continue;
        }
        std::optional<tagTarn_RecordPlanDevice> device;
        std::optional<tagTarn_RecordPlanTime> time;
        {
            std::lock_guard lock(d->queueMutex);
            device = takeFront(d->pendingDevices);
            if (!device)
                time = takeFront(d->pendingTimes);
        }
        // A record whose write failed is dropped all the same: the error log has it.
        if (device) {
            insertDevice(&*device);
            // Slots are written one after another; the last one hands them over.
            if (device->ID == kTarnRecordPlanSlots)
                SetRecordPlanType(Tarn_RecordPlanSlotsChanged);
        } else if (time) {
            insertRecordPlanTime(&*time);
            SetRecordPlanType(Tarn_RecordPlanTimesChanged);
        }
    }
    d->db.close();
}

void CRecordPlanManager::stop()
{
    d->requestStop();
    wait(Private::kStopWaitMs);
}

void CRecordPlanManager::StartCheckRecordChangeTypeThread()
{
    d->checkThread.start(QThread::InheritPriority);
}

void CRecordPlanManager::StopCheckRecordChangeTypeThread() { d->checkThread.wait(Private::kCheckWaitMs); }

unsigned long CRecordPlanManager::CheckRecordChangeTypeThread(void* store)
{
    if (store)
        static_cast<CRecordPlanManager*>(store)->CheckRecordChangeType();
    return 1;
}

namespace {

// Moves the flag on from the value the check read (see exchangeRecordPlanFlag).
void handOver(int from, int to)
{
    tarn::storage::exchangeRecordPlanFlag(tarn::applicationConfigPath(), from, to);
}

} // namespace

// 1 and 3 have one writing side, the management worker, and only while the
// flag is 0; 4 only the recording client. 0 is written by both checks in
// place of 4 (the management client: of any value it does not know), so
// those writes happen only while the flag still holds what the check read.
void CRecordPlanManager::CheckRecordChangeType()
{
    const int flag = GetRecordPlanType();
    switch (CDataCenter::Instance()->GetClientType()) {
    case TarnClientType_Arden:
        if (static_cast<unsigned>(flag) >= Tarn_RecordPlanTakenOver)
            handOver(flag, Tarn_RecordPlanIdle);
        break;
    case TarnClientType_RecordPlan:
        if (flag == Tarn_RecordPlanTakenOver) {
            handOver(flag, Tarn_RecordPlanIdle);
        } else if (flag == Tarn_RecordPlanTimesChanged) {
            readAllRecordPlanTime();
            handOver(flag, Tarn_RecordPlanTakenOver);
        } else if (flag == Tarn_RecordPlanSlotsChanged) {
            readAllDevices();
            handOver(flag, Tarn_RecordPlanTakenOver);
        }
        break;
    default:
        break;
    }
}

int CRecordPlanManager::GetRecordPlanType()
{
    return tarn::storage::readRecordPlanFlag(tarn::applicationConfigPath());
}

void CRecordPlanManager::SetRecordPlanType(int value)
{
    tarn::storage::writeRecordPlanFlag(tarn::applicationConfigPath(), value);
}
