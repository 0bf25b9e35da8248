#include "AviFeed.h"
#include "AviFile.h"
#include "ClipMaker.h"
#include "FileSizeLimit.h"
#include "Global/WriteLogThread.h"
#include "MediaChecks.h"
#include "PlayerFixture.h"
#include "RiffWalker.h"
#include "TestEnvironment.h"
#include "decode/G711.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <csignal>

using namespace tarn::test;

namespace {

constexpr std::uint32_t kSecond = 1700000000;
constexpr long kPort = 11;

Bytes keyFrameOf(
    std::size_t payload, std::uint32_t width = 320, std::uint32_t height = 240, std::uint32_t fps = 25)
{
    return keyFrame({TSF_ENCODE_H264, width, height, fps}, kSecond, fakeNal(payload - 4, 1));
}

Bytes otherFrameOf(std::size_t payload, std::uint8_t seed = 2)
{
    return videoFrame(TSF_ENCODE_H264, fakeNal(payload - 4, seed));
}

Bytes audioOf(const Bytes& codes, std::uint8_t codec = TSF_AUDIO_G711A, std::uint8_t rate = TSF_RATE_8000)
{
    Bytes out(TSF_SHORT_HEADER);
    tsf_write_audio_header(out.data(), TSF_KIND_AUDIO, codec, rate, static_cast<std::uint32_t>(codes.size()));
    appendBytes(out, codes.data(), codes.size());
    return out;
}

Bytes codes(std::size_t n)
{
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(i * 37);
    return out;
}

Bytes joined(std::initializer_list<Bytes> frames)
{
    Bytes out;
    for (const auto& f : frames)
        appendBytes(out, f.data(), f.size());
    return out;
}

QByteArray decodedAlaw(const Bytes& in)
{
    QByteArray out(static_cast<int>(2 * in.size()), '\0');
    int n = 0;
    g711a_Decode(const_cast<std::uint8_t*>(in.data()), out.data(), static_cast<int>(in.size()), &n);
    return out;
}

std::uint32_t le32At(const QByteArray& b, int at)
{
    return tsf_get_le32(reinterpret_cast<const std::uint8_t*>(b.constData()) + at);
}

class AviWriterTest : public AppDirTest {
protected:
    void TearDown() override
    {
        CWriteLogThread::UnInstance();
        AppDirTest::TearDown();
    }

    QString path(const QString& name) const { return QDir(appDir()).filePath(name); }

    // Records `stream` into a new file and finishes it; the frames' results.
    std::vector<int> record(const QString& file, const Bytes& stream, int* freeResult = nullptr)
    {
        void* writer = aviConv_init(file.toLocal8Bit().constData());
        EXPECT_NE(writer, nullptr);
        const auto results = feedStream(writer, stream);
        const int done = aviConv_free(writer);
        if (freeResult != nullptr)
            *freeResult = done;
        return results;
    }

    QByteArray errorLog()
    {
        const QString name = CWriteLogThread::Instance()->fileName();
        CWriteLogThread::UnInstance();
        return readFile(name);
    }

    static QString toolPath() { return AVI_RECORD_TOOL; }
};

// The pictures our player shows of a file, played to its end.
std::vector<ShownPicture> playedPictures(const QString& file)
{
    PortLog log;
    EXPECT_EQ(TALVO_SetDisplayCallBack(kPort, &PortLog::onPicture, &log), 1);
    EXPECT_EQ(TALVO_OpenFile(kPort, file.toLocal8Bit().constData()), 1);
    EXPECT_EQ(TALVO_SetFileEndCallBack(kPort, &PortLog::onFileEnd, &log), 1);
    EXPECT_EQ(TALVO_Play(kPort, nullptr), 1);
    for (int i = 0; i < 3; ++i)
        TALVO_Fast(kPort);
    EXPECT_TRUE(log.waitFor([](const PortLog& l) { return l.fileEnds() == 1; }));
    TALVO_Stop(kPort);
    TALVO_CloseFile(kPort);
    return log.pictures();
}

void expectPlayedPrefix(const Clip& clip, const std::vector<ShownPicture>& shown, std::size_t atLeast)
{
    ASSERT_GE(shown.size(), atLeast);
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(referenceIndex(clip, shown[i]), static_cast<int>(i)) << "picture " << i;
}

} // namespace

TEST_F(AviWriterTest, OneKeyFrameMakesTheSmallestCompleteFile)
{
    const QString file = path("one.avi");
    int done = -2;
    const Bytes key = keyFrameOf(1000, 2400, 576, 25);
    ASSERT_EQ(key.size(), 1016u);
    EXPECT_EQ(record(file, key, &done), std::vector<int>{0});
    EXPECT_EQ(done, 0);

    const QByteArray f = readFile(file);
    ASSERT_EQ(f.size(), 2048 + 8 + 1008 + 8 + 16 + 16);
    EXPECT_EQ(f.mid(2048, 4), "00dc");
    EXPECT_EQ(le32At(f, 2052), 1008u);
    EXPECT_EQ(f.mid(2056, 8),
        QByteArray("\0\0\0\xFD", 4) + QByteArray(reinterpret_cast<const char*>(key.data()) + 8, 4));
    EXPECT_EQ(f.mid(2064, 1000), QByteArray(reinterpret_cast<const char*>(key.data()) + 16, 1000));
    EXPECT_EQ(f.mid(3064, 8), QByteArray("idx1\x10\0\0\0", 8));
    EXPECT_EQ(f.mid(3072, 16), QByteArray("00dc\x10\0\0\0\x04\0\0\0\xF0\x03\0\0", 16));
    EXPECT_EQ(f.right(16), QByteArray(16, '\0'));
    struct Field {
        int at;
        std::uint32_t value;
    };
    for (const Field& x :
        {Field{4, 16 + 3064}, {16, 192}, {32, 40000}, {44, 0x910}, {48, 1}, {56, 1}, {64, 2400}, {68, 576},
            {92, 116}, {128, 1000}, {132, 25000}, {140, 1}, {216, 1816}, {2040, 1020}}) {
        EXPECT_EQ(le32At(f, x.at), x.value) << "at " << x.at;
    }
    EXPECT_EQ(f.mid(212, 4), "JUNK");
    EXPECT_EQ(f.mid(2036, 12), QByteArray("LIST\xFC\x03\0\0movi", 12));
    EXPECT_EQ(problemsOf(walkRiff(f)), "");
}

TEST_F(AviWriterTest, TheKeyFrameGivesSizeAndFrameRate)
{
    struct Case {
        std::uint32_t width, height, fps;
        std::uint32_t microSecPerFrame, rate;
    };
    for (const Case& c : {Case{2400, 576, 25, 40000, 25000}, {1920, 1080, 30, 33333, 29970},
             {704, 576, 0, 40000, 25000}, {640, 480, 12, 83333, 12000}}) {
        SCOPED_TRACE(c.fps);
        const QString file = path(QString("rate%1.avi").arg(c.fps));
        record(file, joined({keyFrameOf(500, c.width, c.height, c.fps), otherFrameOf(100)}));
        const RiffReport r = walkRiff(readFile(file));
        EXPECT_EQ(problemsOf(r), "");
        EXPECT_EQ(r.width, c.width);
        EXPECT_EQ(r.height, c.height);
        EXPECT_EQ(r.microSecPerFrame, c.microSecPerFrame);
        EXPECT_EQ(r.videoRate, c.rate);
        EXPECT_EQ(r.videoScale, 1000u);
        EXPECT_EQ(r.totalFrames, 2u);
    }
}

TEST_F(AviWriterTest, AudioIsWrittenAs16BitSamplesAndCountedInTheHeader)
{
    struct Case {
        std::uint8_t rateCode;
        std::uint32_t samplesPerSec;
    };
    for (const Case& c : {Case{TSF_RATE_8000, 8000}, {TSF_RATE_16000, 16000}}) {
        SCOPED_TRACE(c.samplesPerSec);
        const QString file = path(QString("audio%1.avi").arg(c.samplesPerSec));
        const Bytes a = codes(320);
        const Bytes large = codes(3000); // more than any fixed frame buffer
        const auto results = record(file,
            joined({audioOf(a, TSF_AUDIO_G711A, c.rateCode), keyFrameOf(400),
                audioOf(a, TSF_AUDIO_G711A, c.rateCode), otherFrameOf(200),
                audioOf(large, TSF_AUDIO_G711A, c.rateCode)}));
        EXPECT_EQ(results, (std::vector<int>{-1, 0, 0, 0, 0}));
        const QByteArray f = readFile(file);
        const RiffReport r = walkRiff(f);
        EXPECT_EQ(problemsOf(r), "");
        ASSERT_EQ(r.chunks.size(), 4u);
        EXPECT_EQ(r.chunks[1].id, "01wb");
        EXPECT_EQ(r.chunks[1].size, 640u);
        EXPECT_EQ(r.chunks[1].data, decodedAlaw(a));
        EXPECT_EQ(r.chunks[3].size, 6000u);
        EXPECT_EQ(r.chunks[3].data, decodedAlaw(large));
        EXPECT_EQ(r.streams, 2u);
        EXPECT_EQ(le32At(f, 16), 292u);
        EXPECT_EQ(le32At(f, 316), 1716u);
        EXPECT_EQ(r.audioLength, 3320u);
        EXPECT_EQ(r.samplesPerSec, c.samplesPerSec);
        EXPECT_EQ(r.audioRate, 2 * c.samplesPerSec);
        EXPECT_EQ(r.blockAlign, 2u);
    }
}

TEST_F(AviWriterTest, AudioOfEachCodecBecomes16BitSamples)
{
    const Bytes in = codes(160);
    QByteArray ulaw(320, '\0');
    int n = 0;
    g711u_Decode(const_cast<std::uint8_t*>(in.data()), ulaw.data(), 160, &n);
    struct Case {
        std::uint8_t codec;
        QByteArray samples;
    };
    for (const Case& c : {Case{TSF_AUDIO_G711A, decodedAlaw(in)}, {TSF_AUDIO_G711U, ulaw},
             {TSF_AUDIO_PCM, QByteArray(reinterpret_cast<const char*>(in.data()), 160)}}) {
        SCOPED_TRACE(c.codec);
        const QString file = path(QString("codec%1.avi").arg(c.codec));
        record(file, joined({keyFrameOf(100), audioOf(in, c.codec)}));
        const RiffReport r = walkRiff(readFile(file));
        EXPECT_EQ(problemsOf(r), "");
        ASSERT_EQ(r.chunks.size(), 2u);
        EXPECT_EQ(r.chunks[1].data, c.samples);
        EXPECT_EQ(r.audioLength, static_cast<std::uint32_t>(c.samples.size() / 2));
    }
}

TEST_F(AviWriterTest, SideDataGoesInFrontOfTheNextFrameAndOverflowIsDropped)
{
    const QString file = path("side.avi");
    const Bytes side = sideData(3, Bytes(12, 0x5A));
    ASSERT_EQ(side.size(), 20u);
    const Bytes p = otherFrameOf(500);
    const Bytes tooMuch = sideData(4, Bytes(100, 0x33));
    const auto results = record(file, joined({keyFrameOf(300), side, p, tooMuch, side, otherFrameOf(60)}));
    EXPECT_EQ(results, (std::vector<int>{0, 0, 0, 0, 0, 0}));
    const RiffReport r = walkRiff(readFile(file));
    EXPECT_EQ(problemsOf(r), "");
    ASSERT_EQ(r.chunks.size(), 3u);
    EXPECT_EQ(r.chunks[1].size, 520u);
    EXPECT_EQ(r.chunks[1].data,
        QByteArray(reinterpret_cast<const char*>(side.data()), 20)
            + QByteArray(reinterpret_cast<const char*>(p.data()) + 8, 500));
    // The second side packet overflowed the first's room: both are gone.
    EXPECT_EQ(r.chunks[2].size, 60u);
}

TEST_F(AviWriterTest, OddChunksArePaddedAndTheIndexCountsThePadInOffsetsOnly)
{
    const QString file = path("odd.avi");
    record(file, joined({keyFrameOf(301), otherFrameOf(151), audioOf(codes(160)), otherFrameOf(33)}));
    const QByteArray f = readFile(file);
    const RiffReport r = walkRiff(f);
    EXPECT_EQ(problemsOf(r), "");
    ASSERT_EQ(r.chunks.size(), 4u);
    const std::vector<std::uint32_t> sizes{301 + 8, 151, 320, 33};
    std::uint32_t offset = 4;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_EQ(r.chunks[i].size, sizes[i]);
        EXPECT_EQ(r.chunks[i].offset, offset);
        offset += 8 + sizes[i] + (sizes[i] & 1);
    }
    EXPECT_EQ(le32At(f, 2040), offset);
}

TEST_F(AviWriterTest, ALongRecordingSpillsItsIndexAndFinishesWhole)
{
    const QString file = path("long.avi");
    const QString side = file + ".idx";
    ASSERT_TRUE(writeFile(side, Bytes(4096, 0xEE))); // left by a recording that never finished
    void* writer = aviConv_init(file.toLocal8Bit().constData());
    ASSERT_NE(writer, nullptr);
    EXPECT_FALSE(QFile::exists(side));
    Bytes stream = keyFrameOf(100);
    const Bytes p = otherFrameOf(20);
    for (int i = 0; i < 30000; ++i)
        appendBytes(stream, p.data(), p.size());
    const auto results = feedStream(writer, stream);
    EXPECT_EQ(std::count(results.begin(), results.end(), 0), 30001);
    EXPECT_EQ(QFileInfo(side).size(), 480000);
    EXPECT_EQ(aviConv_free(writer), 0);
    EXPECT_FALSE(QFile::exists(side));
    const QByteArray f = readFile(file);
    const RiffReport r = walkRiff(f);
    EXPECT_EQ(problemsOf(r), "");
    EXPECT_EQ(r.chunks.size(), 30001u);
    EXPECT_EQ(le32At(f, f.size() - 16 - 480016 - 4), 480016u);
}

TEST_F(AviWriterTest, FramesThatCannotBeTakenAreRefusedAndLeaveNoTrace)
{
    const QString file = path("refused.avi");
    void* writer = aviConv_init(file.toLocal8Bit().constData());
    ASSERT_NE(writer, nullptr);
    Bytes key = keyFrameOf(100);
    H264_FRAME_INFO frame{};
    frame.nType = ORBEL_FRAME_VIDEO;
    frame.nSubType = ORBEL_VIDEO_KEY_FRAME;
    EXPECT_EQ(aviConv_addFrame(nullptr, key.data(), static_cast<int>(key.size()), &frame), -1);
    EXPECT_EQ(aviConv_addFrame(writer, nullptr, static_cast<int>(key.size()), &frame), -1);
    EXPECT_EQ(aviConv_addFrame(writer, key.data(), static_cast<int>(key.size()), nullptr), -1);
    EXPECT_EQ(aviConv_addFrame(writer, key.data(), 16, &frame), -1);
    EXPECT_EQ(
        feedStream(writer, joined({otherFrameOf(100), audioOf(codes(100))})), (std::vector<int>{-1, -1}));
    EXPECT_EQ(aviConv_free(writer), -1);
    EXPECT_EQ(aviConv_free(nullptr), -1);
    EXPECT_EQ(readFile(file), QByteArray(2048, '\0'));
    EXPECT_EQ(aviConv_init(path("no/folder/x.avi").toLocal8Bit().constData()), nullptr);
    EXPECT_EQ(aviConv_init(path(QString(1100, 'n')).toLocal8Bit().constData()), nullptr);
}

TEST_F(AviWriterTest, AWriteErrorIsLoggedAndTheFileStaysWhole)
{
    const QString file = path("full.avi");
    void* writer = aviConv_init(file.toLocal8Bit().constData());
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(feedStream(writer, joined({keyFrameOf(3000), otherFrameOf(1001)})), (std::vector<int>{0, 0}));
    {
        const FileSizeLimit full(static_cast<rlim_t>(QFileInfo(file).size() + 500));
        // The frame does not fit, the next refers to it, audio still fits.
        EXPECT_EQ(feedStream(writer, joined({otherFrameOf(2000), otherFrameOf(100), audioOf(codes(100))})),
            (std::vector<int>{-1, -1, 0}));
    }
    EXPECT_EQ(feedStream(writer, joined({otherFrameOf(100), keyFrameOf(500), otherFrameOf(99)})),
        (std::vector<int>{-1, 0, 0}));
    EXPECT_EQ(aviConv_free(writer), 0);
    const RiffReport r = walkRiff(readFile(file));
    EXPECT_EQ(problemsOf(r), "");
    EXPECT_EQ(r.totalFrames, 4u);
    const QByteArray log = errorLog();
    EXPECT_EQ(log.count("AVI recording"), 1) << log.toStdString();
    EXPECT_TRUE(log.contains(file.toLocal8Bit())) << log.toStdString();
}

TEST_F(AviWriterTest, FramesStopBeforeTheFinishedFileWouldPassFourGiB)
{
    constexpr std::uint64_t kLimit = 0xFFFFFFFFull;
    struct Case {
        std::uint64_t end, entries, data;
        bool fits;
    };
    // The finished file: chunks, the new chunk with its pad, idx1, entries and 16 zero bytes.
    const auto room = [](std::uint64_t entries, std::uint64_t data) {
        return 8 + data + (data & 1) + 8 + 16 * (entries + 1) + 16;
    };
    for (const Case& c : {Case{2048, 0, 1000, true}, {kLimit - room(10, 1000), 10, 1000, true},
             {kLimit - room(10, 1000) + 1, 10, 1000, false}, {kLimit - room(10, 999), 10, 999, true},
             {kLimit - room(10, 999) + 1, 10, 999, false}, {2048, 0, kLimit, false}}) {
        EXPECT_EQ(tarn::avi::fitsInFile(c.end, c.entries, c.data), c.fits) << c.end << " " << c.data;
    }
}

TEST_F(AviWriterTest, ARecordedClipDecodesToThePicturesAndSoundThatWereSent)
{
    ClipSpec spec;
    spec.audio = true;
    spec.frameRate = 30;
    spec.frames = 60;
    const Clip clip = makeClip(spec, appDir());
    const QString file = path("clip.avi");
    const auto results = record(file, clip.stream);
    EXPECT_EQ(std::count(results.begin(), results.end(), -1), 0);

    EXPECT_EQ(codecsOf(file).toStdString(), "h264\npcm_s16le");
    EXPECT_EQ(ffmpegComplaints(file).toStdString(), "");
    EXPECT_EQ(decodedPictures(file, spec), clip.reference);
    const QByteArray alaw = readFile(clip.audioPath);
    const QByteArray sound = decodedSound(file);
    const Bytes sent(alaw.begin(), alaw.begin() + sound.size() / 2);
    EXPECT_GT(sound.size(), 2 * 8000);
    EXPECT_EQ(sound, decodedAlaw(sent));
    const RiffReport r = walkRiff(readFile(file));
    EXPECT_EQ(problemsOf(r), "");
    EXPECT_EQ(r.videoRate, 29970u);
    expectPlayedPrefix(clip, playedPictures(file), clip.reference.size());
}

TEST_F(AviWriterTest, AfterKillTheRunningFilePlaysUpToItsLastSecond)
{
    ClipSpec spec;
    spec.audio = true;
    spec.frames = 100;
    const Clip clip = makeClip(spec, appDir());
    const QString stream = path("killed.bin");
    const QString file = path("killed.avi");
    ASSERT_TRUE(writeFile(stream, clip.stream));
    constexpr int kWritten = 80;
    QProcess child;
    child.start(toolPath(), {stream, file, QString::number(kWritten)});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(waitFor(
        [&] { return child.canReadLine() || child.waitForReadyRead(100); }, std::chrono::seconds(60)));
    EXPECT_EQ(child.readLine().trimmed(), "held");
    // SIGKILL, and nothing when it has ended: a pid of 0 would kill the group.
    child.kill();
    ASSERT_TRUE(child.waitForFinished());

    const RiffReport r = walkRiff(readFile(file), false);
    EXPECT_EQ(problemsOf(r), "");
    EXPECT_FALSE(r.hasIndex);
    EXPECT_GE(r.totalFrames, static_cast<std::uint32_t>(kWritten - spec.frameRate));
    const std::size_t lastSecond = kWritten - static_cast<std::size_t>(spec.frameRate);
    const auto pictures = decodedPictures(file, spec);
    ASSERT_GE(pictures.size(), lastSecond);
    EXPECT_EQ(pictures, std::vector<Bytes>(clip.reference.begin(), clip.reference.begin() + pictures.size()));
    EXPECT_FALSE(decodedSound(file).isEmpty());
    expectPlayedPrefix(clip, playedPictures(file), lastSecond);
}
