// The stores of the current user: opened on the user's data folder at each
// change of user, released with the data store.
#include "Global/DataCenter.h"

#include "Global/ErrorLogLine.h"
#include "Global/GlobalAppData.h"
#include "Global/Log.h"
#include "Global/Singleton.h"
#include "Global/WriteLogThread.h"
#include "storage/AlarmStore.h"
#include "storage/DeviceStore.h"
#include "storage/RecordIndex.h"
#include "storage/RecordPlanManager.h"
#include "storage/StoreErrors.h"
#include "storage/TourStore.h"
#include "storage/UserStore.h"
#include "storage/ViewStore.h"

namespace {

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
    // A store may fail to open while it is being built; the report then waits
    // until its creation lock is free, since the host may answer by asking
    // for that store.
    tarn::storage::setStoreErrorReporter([](const QString& text) {
        tarn::runOutsideCreation([text] { CGlobalAppData::Instance()->sendAppMessage(text); });
    });
    tarn::storage::setStoreLogWriter(&tarn::addErrorLogLine);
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
