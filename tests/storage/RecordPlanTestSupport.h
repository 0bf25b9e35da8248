#pragma once

#include "Global/DataCenter.h"
#include "StoreTestSupport.h"
#include "TarnInit.h"
#include "TarnUser.h"
#include "storage/DeviceStore.h"
#include "storage/RecordPlanManager.h"
#include "storage/StoreErrors.h"

namespace tarn::test {

inline tagTarn_RecordPlanDevice planSlot(
    std::int64_t id, std::int64_t deviceId, int channel, const char* password = "pw")
{
    tagTarn_RecordPlanDevice slot{};
    slot.ID = id;
    slot.DeviceID = deviceId;
    slot.RecordChannel = channel;
    slot.Port = 34567;
    slot.StreamType = 1;
    setText(slot.Name, "gate");
    setText(slot.Address, "10.0.0.5");
    setText(slot.UserName, "admin");
    setText(slot.Password, password);
    return slot;
}

// A weekly plan whose every value tells its day and period apart.
inline tagTarn_RecordPlanTime planTime(std::int64_t deviceId, int channel, int base = 0)
{
    tagTarn_RecordPlanTime time{};
    time.DeviceID = deviceId;
    time.Channel = channel;
    for (int day = 0; day < kTarnRecordPlanDays; ++day) {
        time.Days[day].PeriodNum = 1 + day % kTarnRecordPlanPeriods;
        for (int k = 0; k < kTarnRecordPlanPeriods; ++k)
            time.Days[day].Periods[k] = {k % 3, base + 3600 * day + 10 * k, base + 3600 * day + 10 * k + 5};
    }
    return time;
}

inline bool sameTime(const tagTarn_RecordPlanTime& a, const tagTarn_RecordPlanTime& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A record-plan store of its own for each test, in the test's application
// folder (no user is set, so the application folder holds recordplan.db).
class RecordPlanTest : public AppDirTest {
protected:
    void SetUp() override
    {
        AppDirTest::SetUp();
        CDeviceInfoManager::m_deviceSource = Account_Local;
        CDataCenter::Instance()->SetClientType(TarnClientType_Arden);
    }
    void TearDown() override
    {
        CRecordPlanManager::Uninstance();
        CDataCenter::UnInstance();
        storage::setStoreErrorReporter(nullptr);
        CDeviceInfoManager::m_deviceSource = Account_Local;
        AppDirTest::TearDown();
    }

    CRecordPlanManager& store() { return *CRecordPlanManager::Instance(); }
    QString db() const { return appDir() + QStringLiteral("/recordplan.db"); }
    QString sql(const QString& statement) const { return sqlite3(db(), statement); }
    static void setClientType(int type) { CDataCenter::Instance()->SetClientType(type); }
};

} // namespace tarn::test
