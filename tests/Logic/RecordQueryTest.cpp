// Device record queries as the host makes them and hears them.

#include "PlaybackHostFixture.h"
#include "SmallDisk.h"

#include "Global/GlobalAppData.h"
#include "Global/PlaybackDataCenter.h"
#include "Logic/PlaybackMode.h"
#include "api/NetManager.h"

#include <QFile>

#include <algorithm>
#include <set>

namespace tarn::test {
namespace {

constexpr int kSeconds = 2;

const auto* const kOwnMounts = ::testing::AddGlobalTestEnvironment(new OwnMounts);

long spanEnd() { return static_cast<long>(std::time(nullptr)) + 60; }

class RecordQueryTest : public PlaybackHostTest {
protected:
    // Whether a record query numbered after `from` is still kept by the
    // application, waiting for an answer that a handed-on query never gets.
    static bool queryKeptSince(std::uint32_t from)
    {
        const std::uint32_t to = CGlobalAppData::Instance()->NewRequestNumber();
        for (std::uint32_t seq = from + 1; seq < to; ++seq) {
            Inner_Msg kept;
            if (CGlobalAppData::Instance()->PeekRequestMsg(seq, kept) == 0
                && kept.nMsgID == LogicMsgId::QueryRecord)
                return true;
        }
        return false;
    }
};

TEST_F(RecordQueryTest, EveryFileIsReportedOnceAndThenTheEnd)
{
    struct Case {
        int files;
        int end;
    };
    for (const Case c : {Case{0, -1}, Case{64, -2}, Case{130, -2}}) {
        SCOPED_TRACE(c.files);
        startDevice(c.files, kSeconds);
        const std::uint32_t from = CGlobalAppData::Instance()->NewRequestNumber();
        ASSERT_EQ(Tarn_Client_QueryDeviceRecord(m_device, 0, 0, spanEnd(), 0, c.files + 1, 0), 0);
        ASSERT_TRUE(waitFor(
            [&] {
                for (const auto& f : found())
                    if (f.outcome < 0 && f.device == m_device)
                        return true;
                return false;
            },
            std::chrono::seconds(30)));
        std::vector<FoundRecord> mine;
        for (const auto& f : found())
            if (f.device == m_device)
                mine.push_back(f);
        ASSERT_EQ(mine.size(), static_cast<std::size_t>(c.files) + 1);
        EXPECT_EQ(mine.back().outcome, c.end);
        std::set<std::string> names;
        std::uint64_t lastBegin = 0;
        for (std::size_t i = 0; i + 1 < mine.size(); ++i) {
            const tagTarn_RecordInfo& r = mine[i].record;
            EXPECT_EQ(mine[i].outcome, 1);
            EXPECT_EQ(r.Source, Tarn_RecordSource_Device);
            EXPECT_EQ(r.EndTime - r.BeginTime, static_cast<std::uint64_t>(kSeconds));
            EXPECT_GT(r.BeginTime, lastBegin);
            lastBegin = r.BeginTime;
            names.insert(r.Name);
        }
        EXPECT_EQ(names.size(), static_cast<std::size_t>(c.files)) << "each file once";
        EXPECT_TRUE(waitFor([&] { return !queryKeptSince(from); })) << "the request goes with its query";
        EXPECT_EQ(Tarn_Client_RemoveDevice(m_device), 0);
    }
}

TEST_F(RecordQueryTest, KeptFilesAreReadBackByChannelAndTimes)
{
    startDevice(3, kSeconds);
    ASSERT_EQ(Tarn_Client_QueryDeviceRecord(m_device, 0, 0, spanEnd(), 0, 7, 0), 0);
    ASSERT_TRUE(waitForQueryEnd());
    const tagTarn_RecordInfo second = found().at(1).record;
    QList<TQ_RECORD_INFO> out;
    EXPECT_EQ(CNetManager::Instance()->QueryRecordByChannel(
                  m_device, 0, static_cast<long>(second.BeginTime), static_cast<long>(second.EndTime), out),
        -1);
    ASSERT_EQ(out.size(), 1);
    EXPECT_STREQ(out[0].FilePath, second.Name);
    EXPECT_EQ(out[0].FileSize, second.Size);
}

TEST_F(RecordQueryTest, StoredPicturesArriveAsJpegFilesOfTheApplicationFolder)
{
    constexpr int kPictureType = 16;
    startDevice(5, kSeconds);
    ASSERT_EQ(Tarn_Client_QueryDeviceRecord(m_device, 0, 0, spanEnd(), kPictureType, 3, 0), 0);
    ASSERT_TRUE(waitForQueryEnd());
    const auto messages = found();
    ASSERT_EQ(messages.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) {
        const QString path = QString::fromLocal8Bit(messages[i].record.Name);
        EXPECT_TRUE(path.startsWith(appDir() + "/FacePath/")) << path.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.read(2) == QByteArray("\xFF\xD8", 2)) << "a JPEG";
    }
}

// A picture that cannot be written whole is not named to the host, and no
// cut picture stays in the folder.
TEST_F(RecordQueryTest, AStoredPictureThatMeetsAFullDiskIsNotNamed)
{
    constexpr int kPictureType = 16;
    SmallDisk disk(appDir() + "/FacePath");
    TARN_REQUIRE_SMALL_DISK(disk);
    disk.fill();
    startDevice(5, kSeconds);
    ASSERT_EQ(Tarn_Client_QueryDeviceRecord(m_device, 0, 0, spanEnd(), kPictureType, 3, 0), 0);
    ASSERT_TRUE(waitForQueryEnd());
    const auto messages = found();
    ASSERT_EQ(messages.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_STREQ(messages[i].record.Name, "");
    EXPECT_EQ(disk.names(), QStringList{});
}

TEST_F(RecordQueryTest, TwoPictureSearchesAtOnceEachEndOnce)
{
    constexpr int kPictureType = 16;
    startDevice(5, kSeconds);
    ASSERT_EQ(Tarn_Client_QueryDeviceRecord(m_device, 0, 0, spanEnd(), kPictureType, 3, 0), 0);
    ASSERT_EQ(Tarn_Client_QueryDeviceRecord(m_device, 0, 0, spanEnd(), kPictureType, 3, 0), 0);
    ASSERT_TRUE(waitForQueryEnd(2)) << "one picture search runs at a time; the other still ends";
    const auto ends = [&] {
        const auto heard = found();
        return std::count_if(heard.begin(), heard.end(), [](const FoundRecord& f) { return f.outcome < 0; });
    };
    EXPECT_FALSE(waitFor([&] { return ends() > 2; }, std::chrono::seconds(1))) << "each ends once";
}

TEST_F(RecordQueryTest, AQueryThatCannotRunStillEndsForTheHost)
{
    startDevice(3, kSeconds);
    const long offline = Tarn_Client_AddDeviceByIP(
        "127.0.0.1", 1, "admin", "x", 0, "Nowhere", 0, 0, 0, Tarn_AddDevice_Checked);
    ASSERT_GT(offline, 0);
    for (const long device : {offline, 987654L}) {
        const std::uint32_t from = CGlobalAppData::Instance()->NewRequestNumber();
        const std::size_t before = found().size();
        ASSERT_EQ(Tarn_Client_QueryDeviceRecord(device, 0, 0, spanEnd(), 0, 9, 0), 0);
        ASSERT_TRUE(waitFor([&] { return found().size() > before; }));
        EXPECT_EQ(found().back().outcome, -1);
        EXPECT_EQ(found().back().device, device);
        EXPECT_TRUE(waitFor([&] { return !queryKeptSince(from); }));
    }
}

TEST_F(RecordQueryTest, ASearchWhoseDeviceIsRemovedMeanwhileStillEndsForTheHost)
{
    startDevice(130, kSeconds);
    const std::uint32_t from = CGlobalAppData::Instance()->NewRequestNumber();
    ASSERT_EQ(Tarn_Client_QueryDeviceRecord(m_device, 0, 0, spanEnd(), 0, 11, 0), 0);
    ASSERT_TRUE(waitFor([&] { return !found().empty(); }));
    ASSERT_EQ(Tarn_Client_RemoveDevice(m_device), 0);
    ASSERT_TRUE(waitForQueryEnd());
    const auto heard = found();
    EXPECT_EQ(
        std::count_if(heard.begin(), heard.end(), [](const FoundRecord& f) { return f.outcome < 0; }), 1);
    EXPECT_LT(heard.size(), 131u) << "files of the removed device are dropped";
    EXPECT_TRUE(waitFor([&] { return !queryKeptSince(from); }));
}

} // namespace
} // namespace tarn::test
