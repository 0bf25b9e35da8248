#include "storage/RecordPlanManager.h"

#include "Global/DataCenter.h"
#include "Global/Singleton.h"
#include "storage/RecordPlanPrivate.h"
#include "storage/StoreErrors.h"

using namespace tarn::storage;

namespace {

tarn::SingletonSlot<CRecordPlanManager> g_instance;

} // namespace

CRecordPlanManager* CRecordPlanManager::Instance()
{
    return g_instance.get([] { return new CRecordPlanManager(); });
}

void CRecordPlanManager::Uninstance() { g_instance.reset(); }

CRecordPlanManager::CRecordPlanManager()
    : d(std::make_unique<Private>())
{
    // Before a user is set the application folder stands in for the user's.
    if (!d->db.open(CDataCenter::Instance()->baseFolder()))
        writeStoreLog(QString::fromLatin1(kLogOpenFailed).arg(d->db.openError()));
    d->checkThread.SetThreadProcess(&CRecordPlanManager::CheckRecordChangeTypeThread, this);
}

CRecordPlanManager::~CRecordPlanManager()
{
    d->requestStop();
    wait();
    d->checkThread.wait();
    d->db.close();
}

void CRecordPlanManager::CreateTable(int which)
{
    if (which != static_cast<int>(RecordPlanTable::Devices)
        && which != static_cast<int>(RecordPlanTable::Time))
        return;
    SqlSession db = d->db.session();
    RecordPlanDatabase::createTable(db, static_cast<RecordPlanTable>(which));
}
