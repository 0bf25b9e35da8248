#include "DeviceAvi.h"
#include "FileSizeLimit.h"
#include "PlayerFixture.h"
#include "RiffWalker.h"
#include "TestEnvironment.h"
#include "Writeback.h"

#include <WriteBehind.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace tarn::test;

namespace {

// What ffmpeg says when it decodes the whole file: nothing for a good file.
QByteArray ffmpegComplaints(const QString& path)
{
    QByteArray output;
    EXPECT_EQ(runTool("ffmpeg", {"-v", "error", "-i", path, "-f", "null", "-"}, &output), 0);
    return output;
}

QString probe(const QString& path, const QString& entries, const QString& select = QString())
{
    QStringList args{"-v", "error"};
    if (!select.isEmpty())
        args << "-select_streams" << select;
    args << "-show_entries" << entries << "-of"
         << "compact=p=0:nk=1" << path;
    QByteArray out;
    runTool("ffprobe", args, &out);
    return QString::fromUtf8(out).trimmed();
}

std::vector<Bytes> decodedPictures(const QString& path, int width, int height)
{
    const QString yuv = path + ".yuv";
    // Every picture once, also across a gap in the file's times.
    EXPECT_EQ(runTool("ffmpeg",
                  {"-v", "error", "-y", "-i", path, "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt",
                      "yuv420p", yuv}),
        0);
    std::vector<Bytes> out;
    const QByteArray all = readFile(yuv);
    const int size = width * height * 3 / 2;
    for (int at = 0; at + size <= all.size(); at += size)
        out.emplace_back(all.constData() + at, all.constData() + at + size);
    return out;
}

std::vector<Bytes> referenceFrom(const Clip& clip, std::size_t first)
{
    return std::vector<Bytes>(
        clip.reference.begin() + static_cast<std::ptrdiff_t>(first), clip.reference.end());
}

// A named pipe that nobody reads until drain(): a disk that has stalled.
class StalledSink {
public:
    explicit StalledSink(const QString& path)
    {
        std::signal(SIGPIPE, SIG_IGN); // a writer left alone fails, not the process
        if (mkfifo(path.toUtf8().constData(), 0600) != 0)
            return;
        // Opened for reading at once, so the writer's open does not wait.
        m_fd = ::open(path.toUtf8().constData(), O_RDONLY | O_NONBLOCK);
        if (m_fd >= 0)
            m_capacity = fcntl(m_fd, F_SETPIPE_SZ, 4096); // the smallest pipe fills at once
    }
    ~StalledSink()
    {
        if (m_reader.joinable())
            m_reader.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    StalledSink(const StalledSink&) = delete;
    StalledSink& operator=(const StalledSink&) = delete;

    bool ok() const { return m_fd >= 0 && m_capacity > 0; }
    // The writer has opened the pipe and written to it.
    bool written() const
    {
        int queued = 0;
        return ioctl(m_fd, FIONREAD, &queued) == 0 && queued > 0;
    }
    // Reads everything from now until the writer closes its end.
    void drain()
    {
        if (m_reader.joinable())
            return;
        fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
        m_reader = std::thread([this] {
            char chunk[65536];
            for (;;) {
                const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
                if (n > 0)
                    m_bytes.append(chunk, static_cast<int>(n));
                else if (n == 0 || errno != EINTR)
                    return;
            }
        });
    }
    // What the writer wrote, once it has closed the pipe.
    QByteArray bytes()
    {
        drain();
        m_reader.join();
        return m_bytes;
    }

private:
    int m_fd = -1;
    int m_capacity = 0;
    std::thread m_reader;
    QByteArray m_bytes;
};

// Where each picture is in the clip, searching onwards from the one before:
// empty unless the pictures are the clip's own, in order, gaps allowed.
std::vector<std::size_t> positionsInClip(const Clip& clip, const std::vector<Bytes>& pictures)
{
    std::vector<std::size_t> positions;
    std::size_t next = 0;
    for (const Bytes& picture : pictures) {
        while (next < clip.reference.size() && clip.reference[next] != picture)
            ++next;
        if (next == clip.reference.size())
            return {};
        positions.push_back(next++);
    }
    return positions;
}

struct Progress {
    unsigned long calls = 0;
    unsigned long current = 0;
    unsigned long total = 0;
    bool backwards = false;
    static void onProgress(unsigned long current, unsigned long total, void* user)
    {
        auto* p = static_cast<Progress*>(user);
        p->backwards = p->backwards || current < p->current || (p->calls > 0 && total != p->total);
        ++p->calls;
        p->current = current;
        p->total = total;
    }
};

} // namespace

TEST_F(PlayerTest, DataRecordingIsAStandardAviFromTheFirstKeyFrameWithSound)
{
    struct Case {
        const Clip* clip;
        const char* codecs;
    };
    ClipSpec h265WithSound;
    h265WithSound.encodeType = TSF_ENCODE_H265;
    h265WithSound.audio = true;
    const Clip h265 = makeClip(h265WithSound, tempPath("."));
    for (const Case& c : {Case{&h264Clip(), "h264\npcm_s16le"}, Case{&h265, "hevc\npcm_s16le"}}) {
        const Clip& clip = *c.clip;
        SCOPED_TRACE(clip.elementaryPath.toStdString());
        const QString path = tempPath(QString("record_%1.avi").arg(clip.spec.encodeType));
        openStream(TALVO_STREAM_LIVE);
        // The stream is joined in mid-group: the file starts at the next key frame.
        const std::size_t from = clip.videoFrameEnds[4];
        ASSERT_EQ(TALVO_InputData(kPort, clip.stream.data(), from), 1);
        ASSERT_EQ(TALVO_StartDataRecord(kPort, path.toUtf8().constData(), 0), 1);
        EXPECT_EQ(TALVO_StartDataRecord(kPort, path.toUtf8().constData(), 0), 0) << "records already";
        feedInPieces(Bytes(clip.stream.begin() + static_cast<std::ptrdiff_t>(from), clip.stream.end()), 3);
        ASSERT_EQ(TALVO_StopDataRecord(kPort), 1);
        ASSERT_EQ(TALVO_CloseStream(kPort), 1);

        EXPECT_EQ(probe(path, "stream=codec_name").toStdString(), c.codecs);
        EXPECT_EQ(ffmpegComplaints(path).toStdString(), "");
        const std::size_t firstKey = static_cast<std::size_t>(clip.spec.keyInterval);
        EXPECT_EQ(decodedPictures(path, clip.spec.width, clip.spec.height), referenceFrom(clip, firstKey))
            << "every frame from the key frame on, as it was";
        const RiffReport walk = walkRiff(readFile(path));
        EXPECT_EQ(problemsOf(walk), "");
        // The first chunk carries the wall-clock second of the first recorded picture.
        TsfHeader key{};
        for (std::size_t at = clip.videoFrameEnds[firstKey - 1]; key.kind != TSF_KIND_KEY_FRAME;
             at += key.headerLength + key.payloadLength)
            ASSERT_EQ(tsf_read_header(clip.stream.data() + at, clip.stream.size() - at, &key), 1);
        ASSERT_FALSE(walk.chunks.empty());
        EXPECT_EQ(
            tsf_get_le32(reinterpret_cast<const std::uint8_t*>(walk.chunks.front().data.constData()) + 4),
            key.timeSec);
    }
}

// A port's data recordings run at once, each into its own whole file, and
// the close completes every one of them.
TEST_F(PlayerTest, ClosingThePortCompletesEachOfItsRecordings)
{
    const Clip& clip = h264Clip();
    openStream(TALVO_STREAM_LIVE);
    QStringList paths;
    for (int type = 0; type < TALVO_DATA_RECORDS; ++type) {
        paths << tempPath(QString("closed_%1.avi").arg(type));
        ASSERT_EQ(TALVO_StartDataRecord(kPort, paths.last().toUtf8().constData(), type), 1) << type;
        EXPECT_EQ(TALVO_GetDataRecordState(kPort, type), TALVO_RECORD_RUNNING);
    }
    EXPECT_EQ(
        TALVO_StartDataRecord(kPort, tempPath("beyond.avi").toUtf8().constData(), TALVO_DATA_RECORDS), 0);
    EXPECT_EQ(TALVO_GetLastError(kPort), TALVO_ERR_PARAM);
    feedInPieces(clip.stream, 6);
    ASSERT_EQ(TALVO_CloseStream(kPort), 1); // no StopDataRecord
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(ffmpegComplaints(path).toStdString(), "");
        EXPECT_EQ(probe(path, "stream=nb_frames", "v").toStdString(), std::to_string(clip.reference.size()));
    }
}

TEST_F(PlayerTest, RecordedSoundIsTheStreamsG711Decoded)
{
    const Clip& clip = h264Clip();
    const QString path = tempPath("sound.avi");
    openStream(TALVO_STREAM_PLAYBACK);
    ASSERT_EQ(TALVO_StartDataRecord(kPort, path.toUtf8().constData(), 0), 1);
    feedInPieces(clip.stream, 4);
    ASSERT_EQ(TALVO_StopDataRecord(kPort), 1);

    const QString ours = tempPath("sound_ours.raw");
    const QString theirs = tempPath("sound_theirs.raw");
    ASSERT_EQ(runTool("ffmpeg", {"-v", "error", "-y", "-i", path, "-map", "0:a", "-f", "s16le", ours}), 0);
    ASSERT_EQ(runTool("ffmpeg",
                  {"-v", "error", "-y", "-f", "alaw", "-ar", "8000", "-ac", "1", "-i", clip.audioPath, "-f",
                      "s16le", theirs}),
        0);
    const QByteArray recorded = readFile(ours);
    ASSERT_GT(recorded.size(), 0);
    EXPECT_EQ(recorded, readFile(theirs).left(recorded.size()))
        << "ffmpeg's G.711 decoding, sample for sample";
}

TEST_F(PlayerTest, AWriteErrorEndsTheRecordingButNotThePictures)
{
    const Clip& clip = h264Clip();
    const QString path = tempPath("full_disk.avi");
    openStream(TALVO_STREAM_PLAYBACK);
    ASSERT_EQ(TALVO_Fast(kPort), 1);
    ASSERT_EQ(TALVO_Fast(kPort), 1);
    ASSERT_EQ(TALVO_Fast(kPort), 1);
    ASSERT_EQ(TALVO_StartDataRecord(kPort, path.toUtf8().constData(), 0), 1);
    {
        // A disk that fills up at 64 KiB: writes beyond fail.
        FileSizeLimit limit(64 * 1024);
        feedInPieces(clip.stream, 5);
        // The recording's own thread writes: keep the limit until it has.
        ASSERT_TRUE(waitFor([] { return TALVO_GetBufferValue(kPort, TALVO_BUFFER_RECORD_PENDING) == 0; }));
    }
    ASSERT_EQ(TALVO_InputData(kPort, nullptr, 0), 1);
    ASSERT_TRUE(m_log.waitFor([](const PortLog& l) { return l.playEnds() == 1; }));
    EXPECT_EQ(m_log.pictureCount(), clip.reference.size()) << "the pictures go on";
    EXPECT_EQ(TALVO_GetDataRecordState(kPort, 0), TALVO_RECORD_FAILED) << "told before the stop";
    EXPECT_EQ(TALVO_StopDataRecord(kPort), 0);
    EXPECT_EQ(TALVO_GetDataRecordState(kPort, 0), TALVO_RECORD_IDLE);
    EXPECT_EQ(TALVO_GetLastError(kPort), TALVO_ERR_WRITE);
    // What was written before stays, and plays.
    const auto pictures = decodedPictures(path, clip.spec.width, clip.spec.height);
    ASSERT_FALSE(pictures.empty());
    EXPECT_EQ(pictures.front(), clip.reference.front());

    EXPECT_EQ(TALVO_StartDataRecord(kPort, tempPath("no/such/folder/r.avi").toUtf8().constData(), 0), 0);
    EXPECT_EQ(TALVO_GetLastError(kPort), TALVO_ERR_OPEN_FILE);
}

TEST_F(PlayerTest, AStalledDiskCostsTheRecordingFramesButNeverTheStreamOrThePictures)
{
    ClipSpec spec;
    spec.frames = 240; // about 1 MB: enough to fill the recording's queue and go on
    const Clip clip = makeClip(spec, tempPath("."));
    const QString target = tempPath("stalled.avi");
    StalledSink sink(target);
    ASSERT_TRUE(sink.ok());
    openStream(TALVO_STREAM_LIVE, 64 * 1024); // the recording queues 256 KiB
    ASSERT_EQ(TALVO_StartDataRecord(kPort, target.toUtf8().constData(), 0), 1);

    // Feeds the next group of pictures on a thread of its own: should
    // InputData wait for the disk, the sink is drained so that the test
    // fails, not hangs. Each group is shown whole before the next comes, so
    // no picture is left out for being late and the count of pictures is exact.
    std::size_t fed = 0;
    const auto feedGroup = [&] {
        const std::size_t begin = fed == 0 ? 0 : clip.videoFrameEnds[fed - 1];
        fed += static_cast<std::size_t>(spec.keyInterval);
        const Bytes group(clip.stream.begin() + static_cast<std::ptrdiff_t>(begin),
            clip.stream.begin() + static_cast<std::ptrdiff_t>(clip.videoFrameEnds[fed - 1]));
        auto feeding
            = std::async(std::launch::async, [&] { feedInPieces(group, static_cast<unsigned>(fed)); });
        if (feeding.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            sink.drain();
            ADD_FAILURE() << "InputData waited for the recording's disk";
        }
        feeding.wait();
        EXPECT_TRUE(m_log.waitFor([&](const PortLog& l) { return l.pictureCount() == fed; }))
            << "the pictures go on";
    };

    // Nobody reads: the recording soon has more than it can hold.
    while (TALVO_GetBufferValue(kPort, TALVO_BUFFER_RECORD_DROPPED) == 0) {
        ASSERT_LT(fed, clip.reference.size() / 2) << "the recording never had to leave frames out";
        feedGroup();
    }
    ASSERT_TRUE(waitFor([&] { return sink.written(); }, std::chrono::seconds(60)));
    EXPECT_GT(TALVO_GetBufferValue(kPort, TALVO_BUFFER_RECORD_PENDING), 0U) << "the writer is stuck";
    const std::size_t resumedAt = fed;

    // The disk comes back: what was queued is written, then the recording
    // goes on from the next key frame.
    sink.drain();
    ASSERT_TRUE(waitFor([] { return TALVO_GetBufferValue(kPort, TALVO_BUFFER_RECORD_PENDING) == 0; },
        std::chrono::seconds(60)));
    while (fed < clip.reference.size())
        feedGroup();
    ASSERT_EQ(TALVO_StopDataRecord(kPort), 1) << "frames left out are no write error";
    const unsigned long dropped = TALVO_GetBufferValue(kPort, TALVO_BUFFER_RECORD_DROPPED);
    EXPECT_GT(dropped, 0UL);
    EXPECT_EQ(m_log.pictureCount(), clip.reference.size()) << "every picture shown";

    const QString recorded = tempPath("stalled_copy.avi");
    const QByteArray written = sink.bytes();
    ASSERT_TRUE(writeFile(recorded, written.constData(), static_cast<std::size_t>(written.size())));
    EXPECT_EQ(ffmpegComplaints(recorded).toStdString(), "");
    const auto pictures = decodedPictures(recorded, spec.width, spec.height);
    const auto positions = positionsInClip(clip, pictures);
    ASSERT_EQ(positions.size(), pictures.size()) << "the file holds the clip's pictures, in order";
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.front(), 0U);
    EXPECT_EQ(pictures.size() + dropped, clip.reference.size()) << "what is left out is counted";
    for (std::size_t i = 1; i < positions.size(); ++i) {
        if (positions[i] != positions[i - 1] + 1) {
            EXPECT_TRUE(clip.keyFrames[positions[i]]) << "a gap ends at a key frame, at " << positions[i];
        }
    }
    // Whole again once the disk keeps up.
    ASSERT_GE(positions.size(), fed - resumedAt);
    const std::size_t tail = positions.size() - (fed - resumedAt);
    for (std::size_t i = tail; i < positions.size(); ++i)
        ASSERT_EQ(positions[i], resumedAt + (i - tail));
}

TEST_F(PlayerTest, ARecordingOfAKilledProcessStillPlays)
{
    const Clip& clip = h264Clip();
    const QString stream = tempPath("to_record.h264");
    const QString path = tempPath("killed.avi");
    ASSERT_TRUE(writeFile(stream, clip.stream));
    QProcess tool;
    tool.start(QString::fromUtf8(TALVO_RECORD_TOOL), {stream, path});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitStatus(), QProcess::CrashExit) << "the tool kills itself while recording";

    // Everything up to the last key frame was safe on disk.
    const auto pictures = decodedPictures(path, clip.spec.width, clip.spec.height);
    const std::size_t lastKey = 40;
    ASSERT_GE(pictures.size(), lastKey);
    EXPECT_EQ(std::vector<Bytes>(pictures.begin(), pictures.begin() + static_cast<std::ptrdiff_t>(lastKey)),
        std::vector<Bytes>(
            clip.reference.begin(), clip.reference.begin() + static_cast<std::ptrdiff_t>(lastKey)));
    // And the player opens it as it is.
    ASSERT_EQ(TALVO_SetDisplayCallBack(kPort, &PortLog::onPicture, &m_log), 1);
    ASSERT_EQ(TALVO_OpenFile(kPort, path.toUtf8().constData()), 1);
    ASSERT_EQ(TALVO_SetFileEndCallBack(kPort, &PortLog::onFileEnd, &m_log), 1);
    ASSERT_EQ(TALVO_Play(kPort, nullptr), 1);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(TALVO_Fast(kPort), 1);
    ASSERT_TRUE(m_log.waitFor([](const PortLog& l) { return l.fileEnds() == 1; }));
    EXPECT_GE(m_log.pictureCount(), lastKey);
    EXPECT_EQ(m_log.pictures().front().bytes, clip.reference.front());
}

TEST_F(PlayerTest, ConversionsCopyTheVideoAndReportProgress)
{
    const Clip& clip = h264Clip();
    const QString stream = tempPath("convert_me.bin");
    ASSERT_TRUE(writeFile(stream, clip.stream));
    const QString deviceAvi = tempPath("convert_device.avi");
    ASSERT_TRUE(writeDeviceAvi(clip, deviceAvi, false));
    struct Case {
        QString source;
        int type;
        const char* suffix;
        const char* codecs;
    };
    const std::vector<Case> cases = {{stream, TALVO_CONVERT_AVI, "avi", "h264\npcm_s16le"},
        {deviceAvi, TALVO_CONVERT_AVI, "avi", "h264\npcm_s16le"},
        {stream, TALVO_CONVERT_MP4, "mp4", "h264\naac"}, {deviceAvi, TALVO_CONVERT_MP4, "mp4", "h264\naac"}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.toStdString() + " to " + c.suffix);
        const QString target = tempPath(QString("converted_%1.%2").arg(n++).arg(c.suffix));
        Progress progress;
        ASSERT_EQ(TALVO_ConvertFile(c.source.toUtf8().constData(), target.toUtf8().constData(), c.type,
                      &Progress::onProgress, &progress),
            1)
            << TALVO_GetLastError(-1);
        // In bytes of the source: once per picture, then the whole once the target is complete.
        EXPECT_EQ(progress.calls, clip.reference.size() + 1);
        EXPECT_FALSE(progress.backwards);
        EXPECT_EQ(progress.total, static_cast<unsigned long>(QFileInfo(c.source).size()));
        EXPECT_EQ(progress.current, progress.total);
        EXPECT_EQ(probe(target, "stream=codec_name").toStdString(), c.codecs);
        EXPECT_EQ(ffmpegComplaints(target).toStdString(), "");
        EXPECT_EQ(decodedPictures(target, 320, 240), clip.reference);
        if (c.type == TALVO_CONVERT_AVI) {
            EXPECT_EQ(problemsOf(walkRiff(readFile(target))), "");
        }
    }
}

// The part file's bytes not yet sent on to the disk, at their most, as seen
// from the progress callback: the conversion waits while it runs.
struct Writeback {
    QString folder;
    QString part; // the name's pattern
    std::uint64_t most = 0;
    bool seen = false;
    static void onProgress(unsigned long, unsigned long, void* user)
    {
        auto* w = static_cast<Writeback*>(user);
        for (const QString& name : QDir(w->folder).entryList({w->part}, QDir::Files)) {
            w->seen = true;
            w->most = std::max(w->most, bytesNotWrittenBack(w->folder + "/" + name).value_or(0));
        }
    }
};

namespace {

// Bytes this process has read from files and sockets so far.
std::uint64_t bytesReadByProcess()
{
    QFile io("/proc/self/io");
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar: "))
            return line.mid(7).toULongLong();
    }
    return 0;
}

} // namespace

TEST_F(PlayerTest, AConversionGoesToTheDiskAsItGrows)
{
    // The clip, then pictures large enough to fill several steps of
    // write-behind, each with its sound, as the MP4 file interleaves both.
    Bytes stream = h264Clip().stream;
    constexpr std::size_t kPictureBytes = 256u << 10;
    constexpr std::uint8_t kSliceSeed = 0x40; // makes the NAL header 0x41, a slice of a P picture
    constexpr std::size_t kSoundBytes = 320;  // 40 ms of 8 kHz G.711
    constexpr std::uint8_t kALawSilence = 0xD5;
    Bytes picture = videoFrame(TSF_ENCODE_H264, fakeNal(kPictureBytes, kSliceSeed));
    const Bytes sound = audioFrame(Bytes(kSoundBytes, kALawSilence));
    appendBytes(picture, sound.data(), sound.size());
    constexpr std::uint64_t kStep = tarn::writebehind::WriteBehind::kStep;
    while (stream.size() < 5 * kStep)
        appendBytes(stream, picture.data(), picture.size());
    const QString source = tempPath("large.bin");
    ASSERT_TRUE(writeFile(source, stream));
    if (!bytesNotWrittenBack(source))
        GTEST_SKIP() << "the file system keeps no extent map";
    for (const auto& [type, name] :
        {std::pair{TALVO_CONVERT_AVI, "large.avi"}, std::pair{TALVO_CONVERT_MP4, "large.mp4"}}) {
        SCOPED_TRACE(name);
        Writeback writeback{QFileInfo(tempPath(name)).path(), QString(name) + ".part-*"};
        const std::uint64_t readBefore = bytesReadByProcess();
        ASSERT_EQ(TALVO_ConvertFile(source.toUtf8().constData(), tempPath(name).toUtf8().constData(), type,
                      &Writeback::onProgress, &writeback),
            1)
            << TALVO_GetLastError(-1);
        if (type == TALVO_CONVERT_AVI) {
            // A framed stream becomes AVI in one read of its file.
            EXPECT_LT(bytesReadByProcess() - readBefore, stream.size() * 5 / 4);
        }
        EXPECT_TRUE(writeback.seen);
        // The step being filled and the last picture or two wait for the disk.
        EXPECT_LE(writeback.most, kStep + 2 * picture.size());
        EXPECT_GE(QFileInfo(tempPath(name)).size(), static_cast<qint64>(stream.size() * 9 / 10));
    }
}

TEST_F(PlayerTest, AFailedConversionLeavesNoTarget)
{
    const QString garbage = tempPath("garbage.avi");
    ASSERT_TRUE(writeFile(garbage, Bytes(100000, 'x')));
    struct Case {
        QString source;
        QString target;
        int type;
        int error;
    };
    const std::vector<Case> cases = {
        {tempPath("missing.h264"), tempPath("t1.avi"), TALVO_CONVERT_AVI, TALVO_ERR_OPEN_FILE},
        {garbage, tempPath("t2.avi"), TALVO_CONVERT_AVI, TALVO_ERR_FORMAT},
        {garbage, tempPath("t3.avi"), 7, TALVO_ERR_PARAM},
        {h264Clip().elementaryPath, tempPath("no/folder/t4.avi"), TALVO_CONVERT_MP4, TALVO_ERR_FORMAT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        EXPECT_EQ(TALVO_ConvertFile(
                      c.source.toUtf8().constData(), c.target.toUtf8().constData(), c.type, nullptr, nullptr),
            0);
        EXPECT_EQ(TALVO_GetLastError(-1), c.error);
        EXPECT_FALSE(QFile::exists(c.target));
    }
}
