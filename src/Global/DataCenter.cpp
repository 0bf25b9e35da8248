#include "Global/DataCenter.h"

#include "Global/AppConfig.h"
#include "Global/MyThread.h"
#include "Global/Singleton.h"
#include "Global/WriteLogThread.h"
#include "xml/CXmlBackUpManager.h"
#include "xml/CXmlBackupPeriodTimeManager.h"
#include "xml/XMLAlarmLink.h"

#include <QByteArray>
#include <QSqlDatabase>

#include <cstring>

namespace {

const char* const kCloudAppId = "lumaro";
constexpr std::int32_t kAccountKind = 1;
constexpr std::int32_t kCloudScrambleModulus = 8;

tarn::SingletonSlot<CDataCenter> g_dataCenter;

// Fills a fixed text field, cut to the field less one so it stays terminated.
template <std::size_t N> void fillField(char (&field)[N], const QByteArray& text)
{
    std::memset(field, 0, N);
    qstrncpy(field, text.constData(), N);
}

void fillField(char (&field)[kIdentityTextSize], tarn::AppSetting setting)
{
    fillField(field, tarn::appSetting(setting).toLatin1());
}

} // namespace

CDataCenter* CDataCenter::Instance()
{
    return g_dataCenter.get([] { return new CDataCenter; });
}

void CDataCenter::UnInstance() { g_dataCenter.reset(); }

bool CDataCenter::Exists() { return g_dataCenter.peek() != nullptr; }

void CDataCenter::StopLoader()
{
    if (CDataCenter* store = g_dataCenter.peek())
        store->StopReadAllDataThread();
}

CDataCenter::CDataCenter()
    : m_loader(std::make_unique<CMyThread>())
    , m_alarmLink(std::make_unique<XMLAlarmLink>())
    , m_backup(std::make_unique<CXmlBackUpManager>())
    , m_backupPeriod(std::make_unique<CXmlBackupPeriodTimeManager>())
{
    m_loader->SetThreadProcess(&CDataCenter::ReadDataThread, this);
    CWriteLogThread::Instance();
    installStoreReporters();
    openUserStore();
    fillAccountInfo();
}

CDataCenter::~CDataCenter()
{
    // Every thread of the store ends before anything it uses goes.
    StopReadAllDataThread();
    saveSettings();
    releaseStores();
}

void CDataCenter::fillAccountInfo()
{
    fillField(m_accountInfo.szIdentity1, tarn::AppSetting::SdkIdentity1);
    fillField(m_accountInfo.szIdentity2, tarn::AppSetting::SdkIdentity2);
    fillField(m_accountInfo.szIdentity3, tarn::AppSetting::SdkIdentity3);
    m_accountInfo.nKind = kAccountKind;

    fillField(m_accountVipInfo.szAppID, QByteArray(kCloudAppId));
    fillField(m_accountVipInfo.szAppKey, tarn::AppSetting::CloudAppKey);
    fillField(m_accountVipInfo.szAppSecret, tarn::AppSetting::CloudAppSecret);
    m_accountVipInfo.nScrambleModulus = kCloudScrambleModulus;
}

void CDataCenter::GetAccountInfo(char* out) const
{
    if (out != nullptr)
        std::memcpy(out, &m_accountInfo, sizeof m_accountInfo);
}

void CDataCenter::GetAccountVipInfo(char* out) const
{
    if (out != nullptr)
        std::memcpy(out, &m_accountVipInfo, sizeof m_accountVipInfo);
}

int CDataCenter::GetStorageConfig(storage_config_t&) const { return 0; }

void CDataCenter::SetSqlDatabaseUserNameAndPassword(QSqlDatabase database) const
{
    if (!database.isValid())
        return;
    const QString credential = tarn::appSetting(tarn::AppSetting::SqlCredential);
    database.setUserName(credential);
    database.setPassword(credential);
}
