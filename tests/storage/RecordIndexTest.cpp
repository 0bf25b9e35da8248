/*
 * Checks the index of recordings and the recording plans, both kept in storage.db. The fixture
 * writes small real files and indexes them, because recycling removes the file and its row
 * together and the tests look at both. All recordings made by record() belong to device 7, channel
 * 1, which is also what count() asks for. Further tests cover how times and paths are stored, and
 * a user folder that is renamed with its index inside.
 */
#include "storage/RecordIndex.h"
#include "StoreTestSupport.h"
#include "storage/UserFolders.h"

#include <QDateTime>
#include <QFile>

using tarn::test::sqlite3;

namespace {

class RecordIndexTest : public tarn::test::UserFolderTest {
protected:
    void SetUp() override
    {
        UserFolderTest::SetUp();
        ASSERT_TRUE(index.open(userDir()));
        disk = appDir() + "/disk1";
        ASSERT_TRUE(QDir().mkpath(disk));
    }
    QString db() const { return dbPath("storage.db"); }

    // Writes a file and indexes it; times are seconds since 1970.
    QString record(const QString& name, qint64 start, qint64 end, int type = 0, const QString& folder = {})
    {
        const QString path = (folder.isEmpty() ? disk : folder) + "/" + name;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("frames");
        file.close();
        TQ_RECORD_INFO info{};
        info.DevID = 7;
        info.Channel = 1;
        info.Type = static_cast<std::uint8_t>(type);
        info.StartTime = start;
        info.EndTime = end;
        EXPECT_TRUE(index.WriteRecordFile(info, path));
        return path;
    }
    // Returns the number of recordings found. Type 0 asks for every type: the recording of type 2
    // in the first test is found with 0 and with 2, but not with 1.
    int count(qint64 begin, qint64 end, int type = 0)
    {
        QList<TQ_RECORD_INFO> found;
        return index.QueryRecordByChannel(7, 1, begin, end, found, type);
    }

    CStorageManager index;
    QString disk;
};

constexpr qint64 kTen = 36000; // 10:00:00 UTC on 1 January 1970

TEST_F(RecordIndexTest, ChannelQueryFindsRecordingsOverlappingByOneSecond)
{
    record("a.h264", kTen, kTen + 300, 2);
    // The recording covers 36000 to 36300. A query starting at 36300 still shares that one second
    // with it, one starting at 36301 does not.
    EXPECT_EQ(count(kTen + 300, kTen + 1800), 1);
    EXPECT_EQ(count(kTen - 3600, kTen), 1);
    EXPECT_EQ(count(kTen + 301, kTen + 1800), 0);
    EXPECT_EQ(count(kTen, kTen + 1, 2), 1);
    EXPECT_EQ(count(kTen, kTen + 1, 1), 0);
}

TEST_F(RecordIndexTest, RowsHoldTheWholePathAndTheDateOfTheLocalDay)
{
    // The time is local and the last second of the day. The recording runs on into the 15th, but
    // the date stored is that of its start, in local time and not in UTC.
    const QDateTime lateEvening(QDate(2026, 3, 14), QTime(23, 59, 59));
    // 120 characters for the folder alone make the path longer than the FilePath field of the
    // record, while the table can hold all of it.
    const QString longFolder = disk + "/" + QString(120, 'd');
    ASSERT_TRUE(QDir().mkpath(longFolder));
    const QString path = record(
        "late.h264", lateEvening.toSecsSinceEpoch(), lateEvening.toSecsSinceEpoch() + 60, 0, longFolder);
    EXPECT_EQ(sqlite3(db(), "SELECT Date, FilePath FROM ManualRecord;"), "20260314|" + path);

    QList<TQ_RECORD_INFO> found;
    ASSERT_EQ(index.QueryRecordByChannel(7, 1, 0, lateEvening.toSecsSinceEpoch() + 1, found, 0), 1);
    EXPECT_STREQ(found.front().FilePath, "") << "a path longer than the field is not cut";
    index.RemoveFile({disk});
    EXPECT_FALSE(QFile::exists(path)) << "the index deletes by the whole path";
    EXPECT_EQ(sqlite3(db(), "SELECT count(*) FROM ManualRecord;"), "0");
}

TEST_F(RecordIndexTest, RecyclingTakesOnlyFilesUnderTheDisksAndSkipsUndeletableOnes)
{
    const QString other = appDir() + "/elsewhere";
    ASSERT_TRUE(QDir().mkpath(other));
    const QString foreign = record("foreign.h264", 1, 2, 0, other);
    const QString stuckFolder = disk + "/stuck";
    ASSERT_TRUE(QDir().mkpath(stuckFolder + "/busy.h264")); // a folder: QFile::remove fails
    // All times are 0, which makes this the oldest entry. Recycling meets it before any of the
    // others and has to go on past it.
    TQ_RECORD_INFO stuck{};
    ASSERT_TRUE(index.WriteRecordFile(stuck, stuckFolder + "/busy.h264"));
    QStringList ours;
    // The eleven recordings start at 10 to 20, so r0 is the oldest and r10 the newest.
    for (int i = 0; i < 11; ++i)
        ours << record(QString("r%1.h264").arg(i), 10 + i, 20 + i);
    QFile::remove(ours[0]); // gone already: its row goes too

    // One call takes the ten oldest recordings it can clear, r0 to r9. Of 13 rows 3 remain, and
    // the file that was already missing counts among the ten.
    index.RemoveFile({disk + "/"});
    // It started at 1, before all of r0 to r10, and stays because it does not lie under the given
    // disk.
    EXPECT_TRUE(QFile::exists(foreign));
    EXPECT_TRUE(QFileInfo::exists(stuckFolder + "/busy.h264"));
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(QFile::exists(ours[i])) << i;
    EXPECT_TRUE(QFile::exists(ours[10]));
    EXPECT_EQ(sqlite3(db(), "SELECT count(*) FROM ManualRecord;"), "3") << "foreign, stuck and the newest";
}

TEST_F(RecordIndexTest, DriveIsTheFirstPathComponent)
{
    TQ_RECORD_INFO info{};
    ASSERT_TRUE(index.WriteRecordFile(info, "/Users/a/rec.h264"));
    ASSERT_TRUE(index.WriteRecordFile(info, "rec.h264"));
    // quote() shows that a path without a leading folder gives an empty text and not NULL.
    EXPECT_EQ(sqlite3(db(), "SELECT quote(FileDriver) FROM ManualRecord;"), "'/Users'\n''");
}

TEST_F(RecordIndexTest, GetTimesNeedsAnEndAfterTheStart)
{
    record("a", 100, 100);
    record("b", 200, 260);
    long start = 0, end = 0;
    // The recording is looked up by its start. This one ends in the second it began, so it has no
    // usable length and is refused.
    EXPECT_FALSE(index.GetTimes(7, 1, 100, start, end));
    ASSERT_TRUE(index.GetTimes(7, 1, 200, start, end));
    EXPECT_EQ(end, 260);
}

TEST_F(RecordIndexTest, PlansFirstSavedDisabledAreKeptWhenEnabledLater)
{
    RecordPlanUnit plan{};
    plan.Wnd = 3;
    plan.DaysOfWeek = 5;
    plan.End = 86399;
    ASSERT_TRUE(index.updatePlan(plan)) << "no row yet: inserted";
    plan.Enable = true;
    plan.bSat = 1;
    // The second call must change the row of the first: a plan saved as disabled still has its
    // row, and the reload below finds one plan and not two.
    ASSERT_TRUE(index.updatePlan(plan));

    CStorageManager later;
    ASSERT_TRUE(later.open(userDir()));
    QList<RecordPlanUnit> plans;
    ASSERT_TRUE(later.readAllPlan(plans));
    ASSERT_EQ(plans.size(), 1);
    EXPECT_EQ(plans[0].Wnd, 3);
    EXPECT_TRUE(plans[0].Enable);
    EXPECT_EQ(plans[0].bSat, 1);
    EXPECT_EQ(plans[0].End, 86399);
    // 5 was saved and 1 comes back, so DaysOfWeek is not kept as it was given.
    EXPECT_EQ(plans[0].DaysOfWeek, 1);
}

TEST_F(RecordIndexTest, MovedUserFolderKeepsItsIndexPointingAtTheFiles)
{
    const QString path = record("mine.h264", kTen, kTen + 60, 0, userDir());
    // The index is closed first so that its database is not open while the folder that holds it is
    // moved.
    index.close();
    const QString renamed = appDir() + "/data/users/alicia";
    ASSERT_TRUE(tarn::storage::moveUserFolder(userDir(), renamed));
    ASSERT_TRUE(index.open(renamed));
    QList<TQ_RECORD_INFO> found;
    ASSERT_EQ(index.QueryRecordByChannel(7, 1, kTen, kTen + 1, found, 0), 1);
    // The move also rewrites the stored paths: the part that named the old folder now names the
    // new one, and the file name stays.
    EXPECT_EQ(QString(found.front().FilePath), renamed + "/mine.h264");
    EXPECT_EQ(
        sqlite3(renamed + "/storage.db", "SELECT FilePath FROM ManualRecord WHERE FilePath LIKE '%disk1%';"),
        "");
    EXPECT_FALSE(tarn::storage::moveUserFolder(renamed, appDir() + "/disk1")) << "the target exists";
}

} // namespace
