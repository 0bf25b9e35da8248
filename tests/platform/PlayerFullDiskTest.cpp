// The player's files on a disk that is full: a snapshot or a conversion that
// cannot be written whole reports its failure, and the file of the last one
// stays byte for byte, with nothing half-written beside it.

#include "PlayerFixture.h"
#include "SmallDisk.h"

#include <QFile>

#include <functional>

using namespace tarn::test;

namespace {

const auto* const kOwnMounts = ::testing::AddGlobalTestEnvironment(new OwnMounts);

struct Writer {
    const char* file;
    long errorPort; // where the player keeps the failure's code
    int error;      // a conversion's header is its first write: the target does not open
    // Writes `path`: the player's result (1 success).
    std::function<int(const QString& path)> write;
};

} // namespace

TEST_F(PlayerTest, AFileThatMeetsAFullDiskFailsAndKeepsTheLastOne)
{
    SmallDisk disk(tempPath("disk"), 2 * 1024 * 1024);
    TARN_REQUIRE_SMALL_DISK(disk);
    const Clip& clip = h264Clip();
    const QString stream = tempPath("source.bin");
    ASSERT_TRUE(writeFile(stream, clip.stream));

    // A picture to snapshot: the whole clip played on the port.
    ASSERT_EQ(TALVO_SetStreamOpenMode(kPort, TALVO_STREAM_PLAYBACK), 1);
    ASSERT_EQ(TALVO_OpenStream(kPort, nullptr, 0, 2048000), 1);
    ASSERT_EQ(TALVO_Play(kPort, nullptr), 1);
    ASSERT_EQ(TALVO_PlayEndCallBack(kPort, &PortLog::onPlayEnd, &m_log), 1);
    ASSERT_EQ(TALVO_InputData(kPort, clip.stream.data(), clip.stream.size()), 1);
    ASSERT_EQ(TALVO_InputData(kPort, nullptr, 0), 1);
    ASSERT_TRUE(m_log.waitFor([](const PortLog& l) { return l.playEnds() == 1; }));

    const auto snapshot
        = [](const QString& path) { return TALVO_CatchPic(kPort, path.toUtf8().constData(), 0); };
    const auto conversion = [&](int type) {
        return [&, type](const QString& path) {
            return TALVO_ConvertFile(
                stream.toUtf8().constData(), path.toUtf8().constData(), type, nullptr, nullptr);
        };
    };
    const Writer writers[] = {
        {"snap.bmp", kPort, TALVO_ERR_WRITE, snapshot},
        {"snap.jpg", kPort, TALVO_ERR_WRITE, snapshot},
        {"converted.avi", -1, TALVO_ERR_OPEN_FILE, conversion(TALVO_CONVERT_AVI)},
        {"converted.mp4", -1, TALVO_ERR_OPEN_FILE, conversion(TALVO_CONVERT_MP4)},
    };
    const QByteArray old = "the last file, which a failed write must keep\n";
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.file);
        const QString path = disk.path(w.file);
        ASSERT_EQ(w.write(path), 1) << "while there is room";
        ASSERT_EQ(disk.names(), QStringList{w.file});

        ASSERT_TRUE(disk.put(w.file, old));
        disk.fill();
        EXPECT_EQ(w.write(path), 0);
        EXPECT_EQ(TALVO_GetLastError(w.errorPort), w.error);
        expectOnlyOldFile(disk, w.file, old);
        disk.unfill();
        QFile::remove(path);
    }
}
