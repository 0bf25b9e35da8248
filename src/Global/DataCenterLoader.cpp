// The start-up loader: after a login it reads everything of the user on its
// own thread, then tells the host. Also the documents it loads.
#include "Global/DataCenter.h"

#include "Global/AlarmData.h"
#include "Global/GlobalAppData.h"
#include "Global/MyThread.h"
#include "Global/RecordData.h"
#include "Logic/LogicMdl.h"
#include "storage/AlarmStore.h"
#include "storage/DeviceStore.h"
#include "storage/RecordIndex.h"
#include "storage/TourStore.h"
#include "storage/ViewStore.h"
#include "xml/CXmlBackUpManager.h"
#include "xml/CXmlBackupPeriodTimeManager.h"
#include "xml/XMLAlarmLink.h"

namespace {

constexpr long kAllDataReadArg = -1;

} // namespace

void CDataCenter::StartReadAllDataThread()
{
    std::lock_guard lock(m_loaderMutex);
    if (m_loader->isRunning())
        return;
    m_loader->wait(); // a load that has just ended is joined before the next starts
    m_allDataRead = false;
    m_loader->start(QThread::InheritPriority);
}

void CDataCenter::StopReadAllDataThread()
{
    std::lock_guard lock(m_loaderMutex);
    m_loader->wait();
}

unsigned long CDataCenter::ReadDataThread(void* dataStore)
{
    if (!dataStore)
        return 0;
    static_cast<CDataCenter*>(dataStore)->ReadAllDataInfo();
    return 1;
}

void CDataCenter::ReadAllDataInfo()
{
    {
        std::lock_guard lock(m_dataLoadMutex);
        CDeviceInfoManager::Instance()->readAllGroupsFromDB();
        ReadAllDevInfoFormDB();
        CViewProjectInfoManager::Instance()->readAllProjects();
        ReadAllTourInfoFromDB();
        ReadAlarmXmlInfo();
        ReadStorageInfo();
        initSettings();
        m_allDataRead = true;

        QList<RecordPlanUnit> plans;
        CStorageManager::Instance()->readAllPlan(plans);
        CRecordData::Instance()->loadPlans(plans);
        QList<AlarmSettings> alarms;
        CAlarmManager::Instance()->readAllAlarm(alarms);
        CAlarmData::Instance()->load(alarms);
        CGlobalAppData::Instance()->GetLogicMdl()->startAllRecordMdl();
    }
    CGlobalAppData::Instance()->sendAppMessage(TARN_MSG_WINDOW, TARN_WINDOW_ALL_DATA_READ, kAllDataReadArg,
        kAllDataReadArg, kAllDataReadArg, nullptr, nullptr, 0);
}

int CDataCenter::ReadAllDevInfoFormDB()
{
    CDeviceInfoManager& store = *CDeviceInfoManager::Instance();
    const bool read = store.readAllDevicesFromDB();
    CGlobalAppData::Instance()->GetLogicMdl();
    store.GetFirstDevInfo(); // a walk after the load starts from the first device
    return read ? 1 : 0;
}

namespace {

QByteArray documentPath(const QString& folder, const char* file)
{
    return (folder + QLatin1Char('/') + QLatin1String(file)).toLocal8Bit();
}

} // namespace

int CDataCenter::ReadAlarmXmlInfo()
{
    const QByteArray path = documentPath(baseFolder(), "alarmlink.xml");
    std::lock_guard lock(m_alarmLinkMutex);
    m_alarmLink->loadFile(path.constData());
    return 0;
}

int CDataCenter::SaveAlarmXmlInfo()
{
    const QByteArray path = documentPath(baseFolder(), "alarmlink.xml");
    std::lock_guard lock(m_alarmLinkMutex);
    m_alarmLink->saveFile(path.constData());
    return 0;
}

int CDataCenter::ReadStorageInfo()
{
    const QString folder = baseFolder();
    m_backup->loadFile(documentPath(folder, "backup.xml").constData());
    m_backupPeriod->loadFile(documentPath(folder, "backupPeriod.xml").constData());
    return 0;
}

bool CDataCenter::ISAlarmSourceExist(long deviceId, int channel, int channelType)
{
    std::lock_guard lock(m_alarmLinkMutex);
    return m_alarmLink->isSourceExist(static_cast<std::uint64_t>(deviceId), channel, channelType);
}
