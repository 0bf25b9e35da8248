// A decode channel's own recording, fed packet by packet as a device link
// delivers them, judged by ffmpeg, ffprobe and the strict RIFF walker.

#include "FileSizeLimit.h"
#include "MediaChecks.h"
#include "RecordedStreams.h"
#include "TestEnvironment.h"
#include "decode/DecodeChannel.h"
#include "decode/DecodeManager.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <atomic>
#include <thread>

namespace tarn::test {
namespace {

constexpr int kWindow = 5;

// The suite makes its clips once: H.264 with sound, and 30 frames of H.265 without. Each test gets
// new channels with window 5 opened but not previewing, since a recording needs only the incoming
// packets. Tests write the format settings first, then start, feed and stop.
class ChannelRecordingTest : public AppDirTest {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        ClipSpec spec;
        spec.audio = true;
        s_h264 = new Clip(makeClip(spec, s_dir->path()));
        spec.audio = false;
        spec.encodeType = TSF_ENCODE_H265;
        spec.frames = 30;
        s_h265 = new Clip(makeClip(spec, s_dir->path()));
    }
    static void TearDownTestSuite()
    {
        delete s_h264;
        delete s_h265;
        delete s_dir;
    }

    void SetUp() override
    {
        AppDirTest::SetUp();
        // Runs after the base class has set up and is undone before the base class tears down, so
        // the channel exists only within the base fixture's lifetime.
        ASSERT_TRUE(CDecodeManager::Instance()->CreateDecodeChannels(CDecodeManager::kMaxChannels));
        m_channel = CDecodeManager::Instance()->GetDecodeChannel(kWindow);
        ASSERT_NE(m_channel, nullptr);
        ASSERT_TRUE(m_channel->Open(0, Tarn_Vendor_Own, true));
    }
    void TearDown() override
    {
        m_channel->Close(0);
        CDecodeManager::UnInstance();
        AppDirTest::TearDown();
    }

    // The settings object writes the file when it goes out of scope, so the values are on disk on
    // return. Call it before start(): the recording that follows is the one expected to obey them.
    void setFormat(int format, int encodeMode)
    {
        QSettings ini(QDir(appDir()).filePath("config.ini"), QSettings::IniFormat);
        ini.setValue("Local/RecordFormat", format);
        ini.setValue("Local/EncodeMode", encodeMode);
    }
    QString path(const QString& name) const { return QDir(appDir()).filePath("rec/" + name); }

    bool start(const QString& file)
    {
        // A named array keeps the characters alive for the call, and gives the writable pointer
        // that StartRecord1() takes.
        QByteArray local = file.toLocal8Bit();
        return m_channel->StartRecord1(0, local.data());
    }
    // Feeds the packets from `from` up to but not including `to`. The default end is cut down to
    // the number of packets, so feed(packets, cut) sends everything from `cut` on.
    void feed(const std::vector<Bytes>& packets, std::size_t from = 0, std::size_t to = SIZE_MAX)
    {
        for (std::size_t i = from; i < std::min(to, packets.size()); ++i) {
            // InputData() takes a writable pointer, so it gets a copy and the caller's packets
            // stay as they were.
            Bytes packet = packets[i];
            m_channel->InputData(0, packet.data(), packet.size(), 0, 0, 0, 0);
        }
    }
    int stop()
    {
        // Starts at -1, which is neither expected answer, so a stop that leaves the value alone
        // cannot pass for 0 or 1.
        int needH265Name = -1;
        EXPECT_TRUE(m_channel->StopRecord1(0, &needH265Name));
        return needH265Name;
    }

    static const Clip& clipOf(int encodeType) { return encodeType == TSF_ENCODE_H265 ? *s_h265 : *s_h264; }

    CDecodeChannel* m_channel = nullptr;
    static QTemporaryDir* s_dir;
    static Clip* s_h264;
    static Clip* s_h265;
};

QTemporaryDir* ChannelRecordingTest::s_dir = nullptr;
Clip* ChannelRecordingTest::s_h264 = nullptr;
Clip* ChannelRecordingTest::s_h265 = nullptr;

TEST_F(ChannelRecordingTest, AnAviRecordingOfH264HoldsThePicturesAndSoundThatWereSent)
{
    setFormat(0, 0);
    const Clip& clip = *s_h264;
    const QString file = path("a.avi");
    ASSERT_TRUE(start(file));
    EXPECT_TRUE(m_channel->GetRecordState());
    feed(framesOf(clip.stream));
    EXPECT_EQ(stop(), 0);
    EXPECT_FALSE(m_channel->GetRecordState());
    EXPECT_EQ(QString::fromLocal8Bit(m_channel->GetRecordFileName()), file);

    EXPECT_EQ(codecsOf(file).toStdString(), "h264\npcm_s16le");
    EXPECT_EQ(ffmpegComplaints(file).toStdString(), "");
    // All pictures are compared, the last one included, so the recording may not lose what was
    // still pending when it was stopped.
    EXPECT_EQ(decodedPictures(file, clip.spec), clip.reference);
    EXPECT_GT(decodedSound(file).size(), 8000);
    EXPECT_EQ(problemsOf(walkRiff(readFile(file))), "");
}

// Every other format holds the framed stream as it came, its last packet
// included; an H.265 stream moves a name that promised H.264 to ".h265".
TEST_F(ChannelRecordingTest, FramedRecordingsHoldEveryPacketUnderTheNameTheStreamAsksFor)
{
    struct Case {
        int format;
        int encodeMode;
        int codec;
        const char* given;
        const char* written;
        int needH265Name;
    };
    // In the first five rows the flag follows the stream: 1 for H.265 and 0 for H.264. In the two
    // rows with format 3 it follows encodeMode instead: mode 2 gives 1 even for H.264, mode 1
    // gives 0 even for H.265, and the given name is kept.
    const Case cases[] = {
        {0, 0, TSF_ENCODE_H265, "b.avi", "b.h265", 1},
        {1, 0, TSF_ENCODE_H264, "c.mp4", "c.mp4", 0},
        {1, 0, TSF_ENCODE_H265, "d.mp4", "d.mp4", 1},
        {2, 0, TSF_ENCODE_H264, "e.h264", "e.h264", 0},
        {2, 0, TSF_ENCODE_H265, "f.h264", "f.h265", 1},
        {3, 2, TSF_ENCODE_H264, "g.h265", "g.h265", 1},
        {3, 1, TSF_ENCODE_H265, "h.h264", "h.h264", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        setFormat(c.format, c.encodeMode);
        const Clip& clip = clipOf(c.codec);
        ASSERT_TRUE(start(path(c.given)));
        feed(framesOf(clip.stream));
        EXPECT_EQ(stop(), c.needH265Name);
        const QString written = path(c.written);
        EXPECT_EQ(QString::fromLocal8Bit(m_channel->GetRecordFileName()), written);
        // When the name moved, nothing may be left under the given one: after "b.avi" only
        // "b.h265" exists. When it did not move, both names are the same file.
        EXPECT_EQ(QFile::exists(path(c.given)), std::string(c.given) == c.written);
        const QByteArray bytes = readFile(written);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), clip.stream);
        const QString annexB = written + ".es";
        // The file holds the framed stream, so its video is first extracted to a file of its own,
        // which is then decoded.
        ASSERT_TRUE(extractVideo(written, annexB));
        EXPECT_EQ(decodedPictures(annexB, clip.spec), clip.reference);
    }
}

TEST_F(ChannelRecordingTest, ANewRecordingStartsWithItsOwnFirstPacket)
{
    setFormat(2, 0);
    const std::vector<Bytes> packets = framesOf(s_h264->stream);
    // The split falls between two packets, so each recording should hold whole packets only.
    const std::size_t cut = packets.size() / 2;
    ASSERT_TRUE(start(path("1.h264")));
    feed(packets, 0, cut);
    stop();
    ASSERT_TRUE(start(path("2.h264")));
    feed(packets, cut);
    stop();
    const QByteArray first = readFile(path("1.h264"));
    const QByteArray second = readFile(path("2.h264"));
    Bytes firstWanted;
    for (std::size_t i = 0; i < cut; ++i)
        appendBytes(firstWanted, packets[i].data(), packets[i].size());
    EXPECT_EQ(Bytes(first.begin(), first.end()), firstWanted);
    // The first file is compared byte for byte; the second only has to make up the rest of the
    // stream's size. A packet written to both files, or to neither, would break the sum.
    EXPECT_EQ(first.size() + second.size(), static_cast<int>(s_h264->stream.size()));
}

TEST_F(ChannelRecordingTest, AStartIsRefusedWhileOneRunsOrWhenThePathCannotBeTaken)
{
    setFormat(2, 0);
    ASSERT_TRUE(start(path("first.h264")));
    EXPECT_FALSE(start(path("second.h264")));
    EXPECT_EQ(QString::fromLocal8Bit(m_channel->GetRecordFileName()), path("first.h264"));
    // Fed after the refused start, to show that the running recording goes on undisturbed and
    // still receives the whole stream.
    feed(framesOf(s_h264->stream));
    stop();
    EXPECT_EQ(readFile(path("first.h264")).size(), static_cast<int>(s_h264->stream.size()));
    EXPECT_FALSE(QFile::exists(path("second.h264")));

    // 300 characters and the ending are more than the 255 usually allowed for one file name.
    EXPECT_FALSE(start(path(QString(300, 'x') + ".h264")));
    // 255 characters fit, but not as the ".h265" an H.265 stream would rename it to.
    const QString longAvi = path("");
    // The limit is applied to the whole path here. With a folder part of 60 characters, 191
    // letters and ".avi" make exactly 255, and ".h265" would make 256.
    EXPECT_FALSE(start(longAvi + QString(255 - longAvi.size() - 4, 'y') + ".avi"));
    EXPECT_FALSE(start(QDir(appDir()).filePath("no/such/folder/x.h264")));
    EXPECT_FALSE(m_channel->GetRecordState());
    int needH265Name = -1;
    // No recording is running after the refused starts, so there is none to stop and the call
    // returns false.
    EXPECT_FALSE(m_channel->StopRecord1(0, &needH265Name));
}

// Two threads asking for the name at once each get it whole, and write no
// buffer the other reads (ThreadSanitizer tells).
TEST_F(ChannelRecordingTest, TheNameIsReadWholeOnTwoThreadsAtOnce)
{
    setFormat(2, 0);
    const QString file = path("named.h264");
    ASSERT_TRUE(start(file));
    // Both threads add to this count, so it has to be atomic. The comparison yields 1 for each
    // name that differs from the one given at the start.
    std::atomic<int> wrong{0};
    const auto readNames = [&] {
        for (int i = 0; i < 2000; ++i)
            wrong += QString::fromLocal8Bit(m_channel->GetRecordFileName()) != file;
    };
    std::thread other(readNames);
    readNames();
    other.join();
    stop();
    EXPECT_EQ(wrong, 0);
}

// A disk that fills up: what was written stays playable, and the player is
// still fed.
TEST_F(ChannelRecordingTest, OnAFullDiskWhatWasWrittenStaysPlayable)
{
    const Clip& clip = *s_h264;
    const std::vector<Bytes> packets = framesOf(clip.stream);
    // Half the stream's size, so the first packets fit and writing starts to fail partway through.
    const auto limit = static_cast<rlim_t>(clip.stream.size() / 2);
    for (const int format : {0, 2}) {
        SCOPED_TRACE(format);
        setFormat(format, 0);
        const QString file = path(format == 0 ? "full.avi" : "full.h264");
        ASSERT_TRUE(start(file));
        int fed = 0;
        {
            // The limit covers the feeding and also the stop, so the file has to be finished with
            // no room left. It ends with this block, before extractVideo() writes a file of its
            // own.
            FileSizeLimit full(limit);
            for (Bytes packet : packets)
                fed += m_channel->InputData(0, packet.data(), packet.size(), 0, 0, 0, 0) ? 1 : 0;
            int needH265Name = 0;
            m_channel->StopRecord1(0, &needH265Name);
        }
        // Every packet must still be accepted, those after the first failed write included, since
        // a recording that cannot go on must not cost the viewer the stream.
        EXPECT_EQ(fed, static_cast<int>(packets.size()));
        const QString video = format == 0 ? file : file + ".es";
        if (format == 0) {
            EXPECT_EQ(problemsOf(walkRiff(readFile(file), false)), "");
        } else {
            ASSERT_TRUE(extractVideo(file, video));
        }
        const std::vector<Bytes> pictures = decodedPictures(video, clip.spec);
        EXPECT_GT(pictures.size(), 10u);
        EXPECT_LT(pictures.size(), clip.reference.size());
        // What survives must be an unbroken run from the first picture: with 20 pictures decoded,
        // they equal the first 20 references. The two checks above make sure that the run is
        // neither trivial nor the whole clip.
        EXPECT_EQ(
            pictures, std::vector<Bytes>(clip.reference.begin(), clip.reference.begin() + pictures.size()));
    }
}

} // namespace
} // namespace tarn::test
