// The stores of the current user: opened on the user's data folder at each
// change of user, released with the data store.
#include "Global/DataCenter.h"

#include "Global/ErrorLogLine.h"
#include "Global/GlobalAppData.h"
#include "Global/Log.h"
#include "Global/WriteLogThread.h"
#include "storage/AlarmStore.h"
#include "storage/DeviceStore.h"
#include "storage/RecordIndex.h"
#include "storage/RecordPlanManager.h"
#include "storage/StoreErrors.h"
#include "storage/TourStore.h"
#include "storage/UserStore.h"
#include "storage/ViewStore.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace {

// Store errors raised while the data store is being built. Its creation lock
// is held then, and a host that answers a report by calling the library
// would wait on that lock from inside the report: such reports are kept and
// sent once the data store can be asked.
struct HeldReports {
    std::atomic<bool> holding{false};
    std::mutex mutex;
    std::vector<QString> texts;
};

HeldReports& heldReports()
{
    static HeldReports held;
    return held;
}

void reportStoreError(const QString& text)
{
    HeldReports& held = heldReports();
    {
        std::lock_guard lock(held.mutex);
        if (held.holding) {
            held.texts.push_back(text);
            return;
        }
    }
    CGlobalAppData::Instance()->sendAppMessage(text);
}

struct StoreRelease {
    const char* phrase;
    void (*release)();
};

// The order in which the data store releases the stores.
const StoreRelease kStoreReleaseOrder[] = {
    {"CDeviceInfoManager::Uninstance()", &CDeviceInfoManager::Uninstance},
    {"CAlarmManager::Uninstance()", &CAlarmManager::Uninstance},
    {"CViewProjectInfoManager::Uninstance()", &CViewProjectInfoManager::Uninstance},
    {"CRecordPlanManager::Uninstance()", &CRecordPlanManager::Uninstance},
    {"CStorageManager::Uninstance()", &CStorageManager::Uninstance},
    {"CTourInfoManager::Uninstance()", &CTourInfoManager::Uninstance},
    {"CUserInfoManager::Uninstance()", &CUserInfoManager::Uninstance},
};

} // namespace

void CDataCenter::installStoreReporters()
{
    heldReports().holding = true;
    tarn::storage::setStoreErrorReporter(&reportStoreError);
    tarn::storage::setStoreLogWriter(&tarn::addErrorLogLine);
}

void CDataCenter::sendHeldStoreReports()
{
    HeldReports& held = heldReports();
    if (!held.holding.load(std::memory_order_acquire))
        return;
    std::vector<QString> texts;
    {
        std::lock_guard lock(held.mutex);
        held.holding = false;
        texts.swap(held.texts);
    }
    for (const QString& text : texts)
        CGlobalAppData::Instance()->sendAppMessage(text);
}

void CDataCenter::openUserStore()
{
    CUserInfoManager* users = CUserInfoManager::Instance();
    users->openInApplicationFolder();
    users->readAllUsers();
}

void CDataCenter::reopenUserStores()
{
    const QString folder = userDataDir();
    CDeviceInfoManager::Instance()->reopen(folder);
    CTourInfoManager::Instance()->reopen(folder);
    CViewProjectInfoManager::Instance()->reopen(folder);
    CAlarmManager::Instance()->open(folder);
    CStorageManager::Instance()->open(folder);
}

void CDataCenter::releaseStores()
{
    // The error log goes with the data store; a store that still has a line
    // to write leaves it in the debug output rather than start a new log.
    tarn::storage::setStoreLogWriter(nullptr);
    tarn::storage::setStoreErrorReporter(nullptr);
    CWriteLogThread::UnInstance();
    for (const StoreRelease& step : kStoreReleaseOrder) {
        qCDebug(lcData) << step.phrase << "before";
        step.release();
    }
}
