#include "DeviceAvi.h"
#include "FileSizeLimit.h"
#include "PlayerFixture.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>

#include <csignal>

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
    EXPECT_EQ(
        runTool("ffmpeg", {"-v", "error", "-y", "-i", path, "-f", "rawvideo", "-pix_fmt", "yuv420p", yuv}),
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

struct Progress {
    unsigned long calls = 0;
    unsigned long current = 0;
    unsigned long total = 0;
    static void onProgress(unsigned long current, unsigned long total, void* user)
    {
        auto* p = static_cast<Progress*>(user);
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
    for (const Case& c : {Case{&h264Clip(), "h264\npcm_s16le"}, Case{&h265Clip(), "hevc"}}) {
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
        // The wall-clock time of the first recorded picture.
        const QDateTime start = QDateTime::fromSecsSinceEpoch(clip.spec.startTime, Qt::UTC);
        EXPECT_EQ(probe(path, "format_tags=date").toStdString(), start.toString(Qt::ISODate).toStdString());
    }
}

TEST_F(PlayerTest, ClosingThePortCompletesItsRecording)
{
    const Clip& clip = h264Clip();
    const QString path = tempPath("closed.avi");
    openStream(TALVO_STREAM_LIVE);
    ASSERT_EQ(TALVO_StartDataRecord(kPort, path.toUtf8().constData(), 0), 1);
    feedInPieces(clip.stream, 6);
    ASSERT_EQ(TALVO_CloseStream(kPort), 1); // no StopDataRecord
    EXPECT_EQ(ffmpegComplaints(path).toStdString(), "");
    EXPECT_EQ(probe(path, "stream=nb_frames", "v").toStdString(), std::to_string(clip.reference.size()));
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
    }
    ASSERT_EQ(TALVO_InputData(kPort, nullptr, 0), 1);
    ASSERT_TRUE(m_log.waitFor([](const PortLog& l) { return l.playEnds() == 1; }));
    EXPECT_EQ(m_log.pictureCount(), clip.reference.size()) << "the pictures go on";
    EXPECT_EQ(TALVO_StopDataRecord(kPort), 0);
    EXPECT_EQ(TALVO_GetLastError(kPort), TALVO_ERR_WRITE);
    // What was written before stays, and plays.
    const auto pictures = decodedPictures(path, clip.spec.width, clip.spec.height);
    ASSERT_FALSE(pictures.empty());
    EXPECT_EQ(pictures.front(), clip.reference.front());

    EXPECT_EQ(TALVO_StartDataRecord(kPort, tempPath("no/such/folder/r.avi").toUtf8().constData(), 0), 0);
    EXPECT_EQ(TALVO_GetLastError(kPort), TALVO_ERR_OPEN_FILE);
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
        EXPECT_EQ(progress.calls, clip.reference.size());
        EXPECT_EQ(progress.current, progress.total);
        EXPECT_EQ(probe(target, "stream=codec_name").toStdString(), c.codecs);
        EXPECT_EQ(ffmpegComplaints(target).toStdString(), "");
        EXPECT_EQ(decodedPictures(target, 320, 240), clip.reference);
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
