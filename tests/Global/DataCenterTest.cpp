#include "DataCenterFixture.h"
#include "Global/AppConfig.h"

#include <QDir>
#include <QSqlDatabase>

#include <cstring>

namespace {

std::string field(const char* text) { return std::string(text, strnlen(text, kIdentityTextSize)); }

tagTarn_LogInfo logRecord(
    std::int64_t slot, std::uint32_t kind, int subCode, int minute, std::uint32_t pageRecords = 0)
{
    tagTarn_LogInfo record{};
    record.lDeviceID = slot;
    record.nKind = kind;
    record.nSubCode = subCode;
    record.nYear = 2025;
    record.nMonth = 2;
    record.nDay = 3;
    record.nHour = 9;
    record.nMinute = minute;
    record.nPageRecords = pageRecords;
    return record;
}

} // namespace

TEST_F(DataCenterTest, CreatingTheStoreStartsTheErrorLogAndReleasingItEndsIt)
{
    store();
    const QDir logs(appDir() + "/ErrorLog");
    EXPECT_TRUE(tarn::test::waitFor(
        [&] { return logs.entryList({"Arden_Error_Log_*.txt"}, QDir::Files).size() == 1; }));
    CDataCenter::UnInstance();
    // A start after a stop begins afresh.
    EXPECT_NE(CDataCenter::Instance(), nullptr);
}

TEST_F(DataCenterTest, IdentityRecordsCarryTheConfiguredValuesCutToTheirFields)
{
    writeIni(appConfig(), {{tarn::appSettingKey(tarn::AppSetting::CloudAppKey), QString(100, 'k')}});
    AccountInfo account{};
    AccountVipInfo cloud{};
    store().GetAccountInfo(reinterpret_cast<char*>(&account));
    store().GetAccountVipInfo(reinterpret_cast<char*>(&cloud));
    store().GetAccountInfo(nullptr);

    EXPECT_EQ(field(account.szIdentity1), "0d8a5e37c1f94b62a7e03d95c6b81f24");
    EXPECT_EQ(field(account.szIdentity2), "e61c49f0b7a3d285c9f16e04a3b7d958");
    EXPECT_EQ(field(account.szIdentity3), "58b7a2d4e09f3c61b8d5a07e2f94c13b");
    EXPECT_EQ(account.nKind, 1);
    EXPECT_EQ(field(cloud.szAppID), "lumaro");
    EXPECT_EQ(field(cloud.szAppKey), std::string(kIdentityTextSize - 1, 'k')) << "cut, and still terminated";
    EXPECT_EQ(field(cloud.szAppSecret), "b93f06a1e4c82d57f0a6193be8c4d25a");
    EXPECT_EQ(cloud.nScrambleModulus, 8);
}

TEST_F(DataCenterTest, DatabaseCredentialsGoOnValidConnectionsOnly)
{
    {
        QSqlDatabase valid = QSqlDatabase::addDatabase("QSQLITE", "credentials");
        store().SetSqlDatabaseUserNameAndPassword(valid);
        EXPECT_EQ(valid.userName(), "pradu");
        EXPECT_EQ(valid.password(), "pradu");
        store().SetSqlDatabaseUserNameAndPassword(QSqlDatabase()); // invalid: left alone
    }
    QSqlDatabase::removeDatabase("credentials");
}

TEST_F(DataCenterTest, StorageConfigIsLeftAsTheCallerMadeIt)
{
    storage_config_t config;
    EXPECT_EQ(store().GetStorageConfig(config), 0);
    EXPECT_EQ(config.nRecordFileMinutes, 0);
    EXPECT_EQ(store().systemConfig().language, "English");
}

TEST_F(DataCenterTest, LogSlotsKeepTheLastRecordOfKindsThreeAndFourButNotNearRepeats)
{
    struct Step {
        tagTarn_LogInfo record;
        bool kept;
        const char* why;
    };
    const Step steps[] = {
        {logRecord(5, 2, 0, 0), false, "kind 2 is not kept"},
        {logRecord(5, 3, 7, 0), true, "first record of the slot"},
        {logRecord(5, 3, 7, 30), false, "same slot, kind and sub-code within 1800 s"},
        {logRecord(5, 3, 7, 31), true, "more than 1800 s later"},
        {logRecord(5, 3, 7, 40, 1), true, "a single replayed record is always taken"},
        {logRecord(5, 4, 7, 40), true, "another kind"},
        {logRecord(5, 4, 8, 40), true, "another sub-code"},
        {logRecord(5, 4, 8, 10), false, "an earlier time repeats as well"},
    };
    for (const Step& step : steps) {
        tagTarn_LogInfo before{};
        ASSERT_TRUE(store().GetLogInfo(5, before));
        EXPECT_EQ(store().writeLogInfo(step.record), 0);
        tagTarn_LogInfo after{};
        store().GetLogInfo(5, after);
        const bool replaced = std::memcmp(&after, &step.record, sizeof after) == 0
            && std::memcmp(&before, &after, sizeof after) != 0;
        EXPECT_EQ(replaced, step.kept) << step.why;
    }
}

TEST_F(DataCenterTest, LogRecordsForSlotsOutsideTheTableAreIgnored)
{
    for (std::int64_t slot : {std::int64_t{-1}, std::int64_t{36}, std::int64_t{1} << 40})
        EXPECT_EQ(store().writeLogInfo(logRecord(slot, 3, 1, 0)), 0);
    tagTarn_LogInfo out{};
    EXPECT_FALSE(store().GetLogInfo(36, out));
    for (int slot = 0; slot < CDataCenter::kLogSlotCount; ++slot) {
        ASSERT_TRUE(store().GetLogInfo(slot, out));
        EXPECT_EQ(out.nKind, 0u) << slot;
    }
}
