// A series of local recordings played in one playback window.

#include "../Logic/PlaybackHostFixture.h"

#include "../decode/AviFeed.h"
#include "../decode/PictureReceiver.h"
#include "ClipMaker.h"
#include "Global/GlobalAppData.h"
#include "StreamBuilder.h"
#include "storage/RecordIndex.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <functional>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr int kWindow = 301;
constexpr int kSeconds = 2;

struct Ends {
    std::mutex mutex;
    int fileEnds = 0;
    int positions = 0; // reports of a place in a file
    static void receive(long, long permille, long, void* user)
    {
        auto* self = static_cast<Ends*>(user);
        std::lock_guard lock(self->mutex);
        self->fileEnds += permille == -1;
        self->positions += permille >= 0 && permille <= 1000;
    }
    int count()
    {
        std::lock_guard lock(mutex);
        return fileEnds;
    }
    int places()
    {
        std::lock_guard lock(mutex);
        return positions;
    }
};

class LocalPlaybackTest : public PlaybackHostTest {
protected:
    void SetUp() override
    {
        PlaybackHostTest::SetUp();
        CGlobalAppData::Instance()->SetPlayBackWndHWnd(&m_receiver, kWindow);
    }

    std::vector<tagTarn_RecordInfo> writeSeries(int count, const QString& folder = {})
    {
        return writeLocalSeries(count, kSeconds, folder, &m_paths);
    }

    PictureReceiver m_receiver;
    Ends m_ends;
    std::vector<QString> m_paths; // whole, of the files written
};

TEST_F(LocalPlaybackTest, ASeriesPlaysEveryFileAtTheWindowsSpeedAndThenCloses)
{
    // Files long enough that a slow machine still sees the second one play.
    const auto series = writeLocalSeries(3, 3 * kSeconds, {}, &m_paths);
    ASSERT_EQ(series.size(), 3u);
    ASSERT_EQ(Tarn_Client_PlaybackByFile(kWindow, series.data(), 3, 0, &Ends::receive, &m_ends), 1);
    int type = 0;
    EXPECT_EQ(Tarn_Client_GetPlaybackStatus(kWindow, &type), 1);
    EXPECT_EQ(type, 3);
    ASSERT_EQ(Tarn_Client_FastPlayback(kWindow), 1);
    ASSERT_TRUE(waitFor([&] { return m_ends.count() >= 1; }, 10s));
    const std::size_t afterFirst = m_receiver.pictureCount();
    EXPECT_GT(afterFirst, 0u);
    ASSERT_TRUE(waitFor([&] { return Tarn_Client_GetPlaybackStatus(kWindow, &type) == 1; }));
    // The next file goes on at the window's speed, which is set on it once it opens.
    EXPECT_TRUE(waitFor([&] { return Tarn_Client_GetPlaySpeed(kWindow) == 2048; }));
    ASSERT_TRUE(waitFor([&] { return m_ends.count() == 3; }, 30s));
    ASSERT_TRUE(waitFor([&] { return Tarn_Client_GetPlaybackStatus(kWindow, &type) == 0; }));
    // The later files showed pictures too. How many depends on how fast the
    // machine decodes: a player behind its clock drops pictures to keep time.
    EXPECT_GT(m_receiver.pictureCount(), afterFirst);
    const auto states = messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STATE);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back().p3, 1);
    EXPECT_EQ(states.back().s2, TextArg::number(kWindow));
}

TEST_F(LocalPlaybackTest, EveryFormatTheLibraryRecordsPlaysInOneSeriesWithItsPositions)
{
    // A framed H.264 stream, the same recorded into AVI, and a framed H.265 stream.
    const auto framed = writeSeries(2);
    ASSERT_EQ(framed.size(), 2u);
    const QString avi = appDir() + "/second.avi";
    void* writer = aviConv_init(avi.toLocal8Bit().constData());
    ASSERT_NE(writer, nullptr);
    const QByteArray second = readFile(m_paths.at(1));
    feedStream(writer, std::vector<std::uint8_t>(second.begin(), second.end()));
    ASSERT_EQ(aviConv_free(writer), 0);
    ClipSpec spec;
    spec.encodeType = TSF_ENCODE_H265;
    spec.startTime = static_cast<std::uint32_t>(framed[1].EndTime);
    const Clip hevc = makeClip(spec, appDir());
    const QString h265 = appDir() + "/third.h265";
    ASSERT_TRUE(writeFile(h265, hevc.stream));
    const std::vector<tagTarn_RecordInfo> series{framed[0],
        localRecord(
            avi, static_cast<std::time_t>(framed[1].BeginTime), static_cast<std::time_t>(framed[1].EndTime)),
        localRecord(h265, spec.startTime, spec.startTime + kSeconds)};

    ASSERT_EQ(Tarn_Client_PlaybackByFile(kWindow, series.data(), 3, 0, &Ends::receive, &m_ends), 1);
    // This thread runs no event loop while it waits: the series goes on without one.
    const auto waitWithoutEvents = [](const std::function<bool()>& done) {
        for (int i = 0; i < 1500 && !done(); ++i)
            QThread::msleep(10);
        return done();
    };
    std::size_t shown = 0;
    for (int file = 1; file <= 3; ++file) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(waitWithoutEvents([&] { return m_ends.count() >= file; }));
        // The pictures reach the receiver on this thread, so they are let in now.
        QCoreApplication::processEvents();
        EXPECT_GT(m_receiver.pictureCount(), shown) << "the file showed pictures";
        shown = m_receiver.pictureCount();
    }
    int type = 0;
    EXPECT_TRUE(waitFor([&] { return Tarn_Client_GetPlaybackStatus(kWindow, &type) == 0; }));
    EXPECT_GT(m_ends.places(), 0) << "the position callback heard the places played";
    EXPECT_EQ(m_ends.count(), 3);
}

TEST_F(LocalPlaybackTest, ARecordWhosePathDoesNotFitItsFieldPlaysByItsIndexEntry)
{
    constexpr int kStampedName = 22; // "yyyyMMddhhmmss000.h264"
    // 110 bytes fit the host's record but not the play record; 200 fit neither.
    for (const int total : {110, 200}) {
        SCOPED_TRACE(total);
        const int padding = total - static_cast<int>(appDir().toLocal8Bit().size()) - kStampedName - 2;
        ASSERT_GT(padding, 0);
        const QString folder
            = appDir() + "/" + QString(padding, QLatin1Char(static_cast<char>('a' + total % 26)));
        ASSERT_TRUE(QDir().mkpath(folder));
        m_paths.clear();
        auto written = writeSeries(1, folder);
        written[0].DeviceID = total; // a device of its own, so that the search finds this file alone
        ASSERT_EQ(m_paths.at(0).toLocal8Bit().size(), total);
        TQ_RECORD_INFO entry{};
        entry.DevID = written[0].DeviceID;
        entry.Type = static_cast<std::uint8_t>(written[0].Type);
        entry.StartTime = static_cast<std::int64_t>(written[0].BeginTime);
        entry.EndTime = static_cast<std::int64_t>(written[0].EndTime);
        entry.FileSize = 1;
        ASSERT_TRUE(CStorageManager::Instance()->WriteRecordFile(entry, m_paths[0]));

        tagTarn_RecordInfo found[2]{};
        int capacity = 2;
        ASSERT_EQ(Tarn_Client_QureyLocalRecordByChannel(written[0].DeviceID, 0,
                      static_cast<long>(written[0].BeginTime), static_cast<long>(written[0].EndTime), 0,
                      found, &capacity),
            1);
        EXPECT_EQ(std::strlen(found[0].Name), total < 112 ? static_cast<std::size_t>(total) : 0u)
            << "a cut path would name another file";
        const std::size_t before = m_receiver.pictureCount();
        ASSERT_EQ(Tarn_Client_PlaybackByFile(kWindow, found, 1, 0, nullptr, nullptr), 1);
        int type = 0;
        EXPECT_EQ(Tarn_Client_GetPlaybackStatus(kWindow, &type), 1);
        EXPECT_EQ(type, 3);
        EXPECT_TRUE(waitFor([&] { return m_receiver.pictureCount() > before + 5; }, 20s));
        ASSERT_EQ(Tarn_Client_StopPlayback(kWindow), 1);
    }
}

TEST_F(LocalPlaybackTest, AFileThatDoesNotOpenIsRefused)
{
    auto series = writeSeries(1);
    std::strcpy(series[0].Name, (appDir() + "/missing.h264").toLocal8Bit().constData());
    EXPECT_EQ(Tarn_Client_PlaybackByFile(kWindow, series.data(), 1, 0, nullptr, nullptr), -1);
    int type = 0;
    EXPECT_EQ(Tarn_Client_GetPlaybackStatus(kWindow, &type), 0);
}

// A framed stream of ten seconds whose pictures no decoder can make: slices
// of a picture set that never came.
QString writeUndecodable(const QString& path, std::time_t begin)
{
    const Bytes slice{0, 0, 0, 1, 0x41, 0x9a, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55};
    Bytes stream;
    for (int second = 0; second < 10; ++second) {
        const Bytes key = keyFrame({}, static_cast<std::uint32_t>(begin + second), slice);
        stream.insert(stream.end(), key.begin(), key.end());
        for (int frame = 1; frame < 25; ++frame) {
            const Bytes next = videoFrame(TSF_ENCODE_H264, slice);
            stream.insert(stream.end(), next.begin(), next.end());
        }
    }
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(stream.data()), static_cast<qint64>(stream.size()));
    return path;
}

TEST_F(LocalPlaybackTest, AWindowThatHasShownNoPictureReportsNoPictureSize)
{
    const std::time_t begin = std::time(nullptr) - 10;
    const QString path = writeUndecodable(appDir() + "/undecodable.h264", begin);
    tagTarn_RecordInfo record = localRecord(path, begin, begin + 10);
    ASSERT_EQ(Tarn_Client_PlaybackByFile(kWindow, &record, 1, 0, nullptr, nullptr), 1);
    int type = 0;
    ASSERT_EQ(Tarn_Client_GetPlaybackStatus(kWindow, &type), 1);
    int width = -1;
    int height = -1;
    EXPECT_EQ(Tarn_Client_GetVideoSize(kWindow, &width, &height), 0);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -1);
    EXPECT_EQ(m_receiver.pictureCount(), 0u);
    ASSERT_EQ(Tarn_Client_StopPlayback(kWindow), 1);
}

} // namespace
} // namespace tarn::test
