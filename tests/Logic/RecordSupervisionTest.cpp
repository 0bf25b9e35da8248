// The recording supervision of a started library: which disk it records to,
// what it tells the host when none has room, and what it recycles. Free
// space comes from the disk seam; the recordings are real files.

#include "Global/RecordData.h"
#include "HostRecorder.h"
#include "Logic/DiskSpace.h"
#include "Logic/RecordMdl.h"
#include "TarnClient.h"
#include "TestEnvironment.h"
#include "storage/RecordIndex.h"

#include <QDir>
#include <QFile>

#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr int kReserveMiB = 5000;
constexpr std::int64_t kRecordingMiB = 600; // two of them give a short disk the room

class RecordSupervisionTest : public AppDirTest {
protected:
    void SetUp() override
    {
        AppDirTest::SetUp();
        record::setDiskProbe([this](const QString& path) -> std::optional<record::DiskSpace> {
            std::lock_guard lock(m_mutex);
            const auto found = m_space.find(path);
            if (found == m_space.end())
                return std::nullopt;
            return found->second;
        });
        start();
    }
    void TearDown() override
    {
        Tarn_Client_UnInit();
        record::setDiskProbe(nullptr);
        AppDirTest::TearDown();
    }

    void start()
    {
        const std::size_t loads = dataRead();
        ASSERT_EQ(Tarn_Client_Init(nullptr, &HostRecorder::callback, &host, 0), 0);
        ASSERT_EQ(Tarn_Client_UserLogin("admin", "qorvu", Tarn_Login_Local, nullptr), 1);
        ASSERT_TRUE(waitFor([&] { return dataRead() > loads; }));
    }
    std::size_t dataRead() const { return count(TARN_MSG_WINDOW, TARN_WINDOW_ALL_DATA_READ); }
    std::size_t diskFullCount() const { return count(TARN_MSG_ERROR_TEXT, TARN_ERROR_RECORD_DISK_FULL); }
    std::size_t count(int type, int code) const
    {
        std::size_t n = 0;
        for (const HostMessage& m : host.messages())
            n += m.type == type && m.code == code && m.s1.kind == TextArg::Null;
        return n;
    }

    // A disk of the settings with `aboveReserveMiB` free above the reserve,
    // half full unless its whole size is given; nothing for a disk that
    // cannot be measured.
    QString disk(const QString& name, std::optional<std::int64_t> aboveReserveMiB,
        std::optional<std::uint64_t> totalMiB = std::nullopt)
    {
        const QString path = QDir(appDir()).filePath(name);
        QDir().mkpath(path);
        if (aboveReserveMiB)
            measure(path, *aboveReserveMiB, totalMiB);
        return path;
    }
    void measure(const QString& path, std::int64_t aboveReserveMiB, std::optional<std::uint64_t> totalMiB)
    {
        const auto available = static_cast<std::uint64_t>(kReserveMiB + aboveReserveMiB);
        std::lock_guard lock(m_mutex);
        m_space[path] = record::DiskSpace{totalMiB.value_or(available * 2), available};
    }
    // The times at which the host hears the first `n` disk-full messages
    // (as seen by a poll, so never earlier than they came).
    std::vector<std::chrono::steady_clock::time_point> diskFullTimes(std::size_t n)
    {
        std::vector<std::chrono::steady_clock::time_point> times;
        while (times.size() < n) {
            const std::size_t next = times.size() + 1;
            if (!waitFor([&] { return diskFullCount() >= next; }, 15s))
                break;
            times.push_back(std::chrono::steady_clock::now());
        }
        return times;
    }
    void useDisks(const QStringList& disks, bool cover)
    {
        RecordStorageSettings settings;
        settings.nLeaveSpace = kReserveMiB;
        settings.bIsCover = cover;
        for (const QString& d : disks)
            settings.disks.push_back(d.toStdString());
        CRecordData::Instance()->setSettings(settings);
    }
    // An indexed recording on the disk, started at `start`, whose index
    // entry claims `indexedMiB` (the disk's space comes from the seam, so
    // the file itself stays small).
    QString recording(const QString& onDisk, int start, std::int64_t indexedMiB = kRecordingMiB)
    {
        const QString path = QStringLiteral("%1/Records/Local Records/%2.avi").arg(onDisk).arg(start);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4000, 'x'));
        TQ_RECORD_INFO record{};
        record.DevID = 1;
        record.StartTime = start;
        record.EndTime = start + 60;
        record.FileSize = indexedMiB * 1024;
        EXPECT_TRUE(CStorageManager::Instance()->WriteRecordFile(record, path));
        return path;
    }
    static QString folder() { return CRecordData::Instance()->recordFolder(); }
    // Window `window` records by plan all day.
    static bool planAllDay(int window)
    {
        RecordPlanUnit plan{};
        plan.Wnd = window;
        plan.Enable = true;
        plan.bDaysWeek = 1;
        return CRecordData::Instance()->setPlan(plan);
    }

    HostRecorder host;
    std::mutex m_mutex;
    std::map<QString, record::DiskSpace> m_space;
};

TEST_F(RecordSupervisionTest, TheFirstDiskWithMoreThanAGibibyteAboveTheReserveIsRecordedTo)
{
    const QString first = disk("first", CRecordMdl::kRoomMiB);
    const QString second = disk("second", CRecordMdl::kRoomMiB + 1);
    useDisks({first, second}, false);
    ASSERT_TRUE(waitFor([&] { return folder() == second + "/Records/Local Records"; }));
    EXPECT_TRUE(CRecordData::Instance()->isDiskAvailable());
    EXPECT_EQ(diskFullCount(), 0u);
}

// Each pass without room tells the host, and such passes are two seconds
// apart (passes with room are one second apart).
TEST_F(RecordSupervisionTest, ADiskWithoutRoomStopsRecordingAndTellsTheHostEveryTwoSeconds)
{
    const QString full = disk("full", 0);
    useDisks({full}, false);
    const auto times = diskFullTimes(3);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_GE(times[2] - times[0], 3500ms) << "two passes take four seconds";
    EXPECT_TRUE(folder().isEmpty());
    EXPECT_FALSE(CRecordData::Instance()->isDiskAvailable());
}

// A disk that recycling cannot give the room keeps its recordings, and the
// host hears that nothing can be recorded: its whole size is too small, or
// its recordings are. A disk that deleting them does give room is recycled.
TEST_F(RecordSupervisionTest, OnlyADiskThatRecyclingCanGiveRoomIsRecycledElseTheHostHearsItIsFull)
{
    struct Case {
        const char* name;
        std::optional<std::uint64_t> totalMiB;
        std::int64_t recordingMiB;
        bool recycled;
    };
    const Case cases[] = {
        {"too small", kReserveMiB + CRecordMdl::kRoomMiB, 400, false},
        {"recordings too small", std::nullopt, 1, false},
        {"recyclable", kReserveMiB + CRecordMdl::kRoomMiB + 1, 400, true},
    };
    int start = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString onDisk = disk(c.name, 150, c.totalMiB);
        QStringList files;
        for (int i = 0; i < 3; ++i)
            files << recording(onDisk, ++start, c.recordingMiB);
        const std::size_t told = diskFullCount();
        useDisks({onDisk}, true);
        if (c.recycled) {
            EXPECT_TRUE(waitFor([&] { return !QFile::exists(files.last()); }, 15s));
            continue;
        }
        ASSERT_TRUE(waitFor([&] { return diskFullCount() >= told + 2; }, 15s));
        for (const QString& file : files)
            EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
        EXPECT_TRUE(folder().isEmpty());
    }
}

// Without overwriting, a disk with a little room is no room either.
TEST_F(RecordSupervisionTest, ShortSpaceWithoutOverwritingTellsTheHostTheDisksAreFull)
{
    const QString shortDisk = disk("short", CRecordMdl::kRoomMiB / 2);
    const QString kept = recording(shortDisk, 1000);
    useDisks({shortDisk}, false);
    ASSERT_EQ(diskFullTimes(2).size(), 2u);
    EXPECT_TRUE(QFile::exists(kept));
}

// "/" holds every absolute path: its recordings are recycled like any disk's.
TEST_F(RecordSupervisionTest, TheRootDiskRecyclesTheRecordingsOnIt)
{
    measure(QStringLiteral("/"), CRecordMdl::kRoomMiB / 2, std::nullopt);
    const QString somewhere = disk("somewhere", std::nullopt); // a folder of the root disk
    QStringList files;
    for (int i = 0; i < 12; ++i) // more than one pass deletes
        files << recording(somewhere, 1000 + i);
    useDisks({QStringLiteral("/")}, true);
    ASSERT_TRUE(waitFor([&] { return !QFile::exists(files.first()); }, 15s));
    EXPECT_EQ(diskFullCount(), 0u) << "room is being made";
    for (const QString& file : files)
        EXPECT_TRUE(waitFor([&] { return !QFile::exists(file); }, 15s)) << file.toStdString();
}

// Only a disk that was measured is recycled, and only the files on it.
TEST_F(RecordSupervisionTest, ShortSpaceRecyclesTheOldestFilesOfTheMeasuredDiskOnly)
{
    const QString shortDisk = disk("short", CRecordMdl::kRoomMiB / 2);
    const QString unplugged = disk("unplugged", std::nullopt);
    QStringList onShort;
    QStringList onUnplugged;
    for (int i = 0; i < 12; ++i) {
        onShort << recording(shortDisk, 1000 + i);
        onUnplugged << recording(unplugged, i); // older than any on the short disk
    }
    useDisks({unplugged, shortDisk}, true);
    ASSERT_TRUE(waitFor([&] { return !QFile::exists(onShort.first()); }, 15s));
    EXPECT_EQ(diskFullCount(), 0u) << "room is being made";
    ASSERT_TRUE(waitFor([&] { return !QFile::exists(onShort.last()); }, 15s));
    for (const QString& file : onUnplugged)
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    EXPECT_TRUE(folder().isEmpty());

    // Nothing measured at all: the host hears of it, and nothing is recycled.
    useDisks({unplugged}, true);
    ASSERT_TRUE(waitFor([&] { return diskFullCount() >= 2; }));
    for (const QString& file : onUnplugged)
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
}

TEST_F(RecordSupervisionTest, PlansAreCheckedAgainAfterASecondStart)
{
    const QString roomy = disk("roomy", 100000);
    useDisks({roomy}, false);
    ASSERT_TRUE(waitFor([&] { return !folder().isEmpty(); }));
    Tarn_Client_UnInit();
    CRecordData::Instance()->setRecordFolder({});
    start();
    useDisks({roomy}, false);
    ASSERT_TRUE(planAllDay(3));
    std::atomic<int> checks{0};
    CRecordData::Instance()->setPlanRecorder([&](int window, bool recording, const QByteArray& to) {
        if (window == 3 && recording && to == (roomy + "/Records/Local Records").toLocal8Bit())
            ++checks;
    });
    EXPECT_TRUE(waitFor([&] { return checks >= 2; }, 15s));
    CRecordData::Instance()->setPlanRecorder(nullptr);
}

// The weekly plan records only for a user who holds the plan right (9); the
// check runs every 2 seconds, so a user without it is watched for three checks.
TEST_F(RecordSupervisionTest, OnlyAUserWithThePlanRightGetsPlanRecordings)
{
    constexpr int kPlanRight = 9;
    constexpr auto kThreeChecks = 6s;
    ASSERT_EQ(Tarn_Client_AddUser("guard", "guard-pass", kTarnAllRights & ~(1 << kPlanRight)), 1);
    ASSERT_EQ(Tarn_Client_AddUser("keeper", "keeper-pass", 1 << kPlanRight), 1);
    const QString roomy = disk("roomy", 100000);
    std::atomic<int> starts{0};
    CRecordData::Instance()->setPlanRecorder([&](int window, bool recording, const QByteArray&) {
        if (window == 3 && recording)
            ++starts;
    });
    struct Case {
        const char* user;
        const char* password;
        bool records;
    };
    for (const Case& c : {Case{"guard", "guard-pass", false}, Case{"keeper", "keeper-pass", true}}) {
        SCOPED_TRACE(c.user);
        const std::size_t loads = dataRead();
        ASSERT_EQ(Tarn_Client_UserLogin(c.user, c.password, Tarn_Login_Local, nullptr), 1);
        ASSERT_TRUE(waitFor([&] { return dataRead() > loads; }));
        EXPECT_EQ(Tarn_Client_GetUserPower(kPlanRight), c.records ? 1 : 0);
        useDisks({roomy}, false);
        ASSERT_TRUE(planAllDay(3));
        ASSERT_TRUE(waitFor([&] { return !folder().isEmpty(); })) << "the disk is chosen";
        if (c.records) {
            EXPECT_TRUE(waitFor([&] { return starts > 0; }, 15s));
        } else {
            std::this_thread::sleep_for(kThreeChecks);
            EXPECT_EQ(starts, 0);
        }
    }
    CRecordData::Instance()->setPlanRecorder(nullptr);
}

} // namespace
} // namespace tarn::test
