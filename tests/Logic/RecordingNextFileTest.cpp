// Where one file of a recording ends and the next begins: at a cut and at a
// change of the camera's codec the files join without a missing picture and
// each is indexed and plays; a recording whose file cannot be made leaves
// no file and the host is told.

#include "../decode/MediaChecks.h"
#include "../decode/RecordedStreams.h"
#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Global/RecordData.h"
#include "Handler/RecordRequests.h"
#include "Logic/LogicMdl.h"
#include "RecordedFiles.h"
#include "RecordingFixture.h"
#include "SmallDisk.h"
#include "TarnClient.h"

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

const auto* const kOwnMounts = ::testing::AddGlobalTestEnvironment(new OwnMounts);

constexpr int kPackageMinutes = 30;
// The test picture's bar moves across the picture in this many pictures.
constexpr int kBarLoop = 50;
constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 360;

// The place of the test picture's bar, in pictures of its loop: the
// leftmost column whose top rows are bright.
int barPlace(const Bytes& picture)
{
    constexpr int kRows = 8;
    for (int x = 0; x < kPictureWidth; ++x) {
        int sum = 0;
        for (int y = 0; y < kRows; ++y)
            sum += picture[static_cast<std::size_t>(y * kPictureWidth + x)];
        if (sum / kRows > 225)
            return static_cast<int>(std::lround(x * kBarLoop / double(kPictureWidth))) % kBarLoop;
    }
    return -1;
}

// The bar places of the pictures ffmpeg decodes from a recorded file.
std::vector<int> barPlaces(const QString& file)
{
    ClipSpec spec;
    spec.width = kPictureWidth;
    spec.height = kPictureHeight;
    QString video = file;
    if (!file.endsWith(".avi")) {
        video = file + ".h264";
        EXPECT_TRUE(extractVideo(file, video)) << file.toStdString();
    }
    std::vector<int> places;
    for (const Bytes& picture : decodedPictures(video, spec))
        places.push_back(barPlace(picture));
    return places;
}

// The test picture of the simulated camera, whose bar tells each picture's place.
class RecordingCutTest : public RecordingTest { };

// A recording cut into files (a manual one every three minutes, a plan one
// after its package time) goes on in the next file, which starts with the key
// frame that ended the last: the pictures of the two files are the camera's,
// one after the other, without a gap.
TEST_P(RecordingCutTest, TheFilesOfACutRecordingJoinWithoutAMissingPicture)
{
    PictureReceiver receiver;
    openWindow(receiver, kWindow);
    giveRecordDiskRoom();
    RecordStorageSettings settings = CRecordData::Instance()->settings();
    settings.nPackageTime = kPackageMinutes;
    CRecordData::Instance()->setSettings(settings);
    const QByteArray base = recordFolder().toLocal8Bit();
    const struct {
        const char* name;
        int format;
        QString folder;
        int minutes; // until the cut
        std::function<void()> start;
        std::function<void()> stop;
    } recordings[] = {
        {"manual, the player's AVI", 0, QDir(recordFolder()).filePath(QString::number(kWindow + 1)), 3,
            [&] { record::startManualRecord(window(), base.constData()); },
            [&] { record::stopManualRecord(window()); }},
        {"plan, the channel's AVI", 0, cameraFolder(recordFolder()), kPackageMinutes,
            [&] { ASSERT_TRUE(record::startPlanRecord(kWindow, base.constData())); },
            [&] { ASSERT_TRUE(record::stopPlanRecord(kWindow)); }},
        {"plan, framed", 2, cameraFolder(recordFolder()), kPackageMinutes,
            [&] { ASSERT_TRUE(record::startPlanRecord(kWindow, base.constData())); },
            [&] { ASSERT_TRUE(record::stopPlanRecord(kWindow)); }},
    };
    for (const auto& r : recordings) {
        SCOPED_TRACE(r.name);
        setRecordFormat(r.format);
        const int before = static_cast<int>(indexed().size());
        const QStringList known = filesIn(r.folder);
        r.start();
        const QString first = newFileIn(r.folder, known);
        ASSERT_TRUE(recordsAWhile(first, receiver));

        advanceClock(r.minutes * 60);
        ASSERT_TRUE(waitForIndexed(before + 1));
        const QString second = newFileIn(r.folder, known + QStringList{first});
        ASSERT_TRUE(recordsAWhile(second, receiver)) << "the recording goes on in its next file";
        r.stop();
        ASSERT_TRUE(waitForIndexed(before + 2));
        EXPECT_TRUE(pathsOf(indexed()).contains(first));
        EXPECT_TRUE(pathsOf(indexed()).contains(second));

        const std::vector<int> head = barPlaces(first);
        const std::vector<int> tail = barPlaces(second);
        ASSERT_GE(head.size(), 25u);
        ASSERT_GE(tail.size(), 25u);
        std::vector<int> joined = head;
        joined.insert(joined.end(), tail.begin(), tail.end());
        for (std::size_t i = 1; i < joined.size(); ++i)
            ASSERT_EQ((joined[i] - joined[i - 1] + kBarLoop) % kBarLoop, 1)
                << "picture " << i << " of " << joined.size() << ", the first file has " << head.size();
    }
}

INSTANTIATE_TEST_SUITE_P(TestPicture, RecordingCutTest, ::testing::Values(Codec::H264),
    [](const auto&) { return std::string("H264"); });

// A camera that plays a few seconds of one codec and then goes on in the other.
class CodecChangeTest : public RecordingTest {
protected:
    static void SetUpTestSuite()
    {
        RecordingTest::SetUpTestSuite();
        static QTemporaryDir dir;
        s_h264 = dir.filePath("short-h264.mp4");
        s_h265 = dir.filePath("short-h265.mp4");
        const QStringList input
            = {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-t", "5"};
        EXPECT_EQ(runTool("ffmpeg", input + QStringList{"-c:v", "libx264", "-g", "25", s_h264}), 0);
        EXPECT_EQ(runTool("ffmpeg",
                      input
                          + QStringList{"-c:v", "libx265", "-preset", "ultrafast", "-x265-params",
                              "keyint=25:open-gop=0:log-level=error", s_h265}),
            0);
    }

    void adjustCamera(devsim::Options& options) override
    {
        const bool fromH264 = codec() == Codec::H264;
        options.source = (fromH264 ? s_h264 : s_h265).toStdString();
        options.thenSource = (fromH264 ? s_h265 : s_h264).toStdString();
    }

    static inline QString s_h264;
    static inline QString s_h265;
};

// Every recording of the camera keeps the file recorded before the change,
// finished and indexed, and goes on in a file of the new codec: the player's
// AVI files of a manual and an alarm recording, and a plan recording's file,
// named for the codec where the name follows the stream. A plan file named
// for H.264 from the start (".h264" of an H.265 camera) ends before its first
// picture and goes with its few bytes.
TEST_P(CodecChangeTest, ACodecChangeKeepsTheFileSoFarAndGoesOnInAFileOfTheNewCodec)
{
    constexpr int kAlarmWindow = 9;
    const bool fromH264 = codec() == Codec::H264;
    const Codec after = fromH264 ? Codec::H265 : Codec::H264;
    const struct {
        const char* name;
        QString folder;
        const char* firstSuffix;
        const char* nextSuffix;
    } recordings[] = {
        {"manual", QDir(recordFolder()).filePath(QString::number(kWindow + 1)), ".avi", ".avi"},
        // format 0 names H.264 ".avi", format 2 ".h264", and both H.265 ".h265".
        {"plan", cameraFolder(recordFolder()), fromH264 ? ".avi" : ".h265", fromH264 ? ".h265" : ".h264"},
        {"alarm", cameraFolder(CDataCenter::Instance()->path(DataPath::AlarmRecord)), ".avi", ".avi"},
    };
    PictureReceiver receiver;
    openWindow(receiver, kWindow);
    giveRecordDiskRoom();
    setRecordFormat(fromH264 ? 0 : 2);
    const QByteArray base = recordFolder().toLocal8Bit();
    record::startManualRecord(window(), base.constData());
    ASSERT_TRUE(record::startPlanRecord(kWindow, base.constData()));
    const long now = QDateTime::currentSecsSinceEpoch();
    record::startDevAlarmRecord(m_device, 0, 1, now, now + 30, kAlarmWindow);
    // The camera changes its codec five seconds after its stream began.
    for (const auto& r : recordings) {
        SCOPED_TRACE(r.name);
        // Files are named by their start, so the next file comes last.
        QString next;
        ASSERT_TRUE(waitFor(
            [&] {
                const QStringList files = filesIn(r.folder);
                next = files.size() >= 2 && files.last().endsWith(r.nextSuffix) ? files.last() : QString();
                return !next.isEmpty();
            },
            30s))
            << filesIn(r.folder).join(" ").toStdString();
        ASSERT_TRUE(recordsAWhile(next, receiver));
    }
    record::stopManualRecord(window());
    ASSERT_TRUE(record::stopPlanRecord(kWindow));
    record::stopDevAlarmRecord(m_device, 0, 1, kAlarmWindow);
    ASSERT_TRUE(waitForIndexed(6));

    for (const auto& r : recordings) {
        SCOPED_TRACE(r.name);
        const QStringList files = filesIn(r.folder);
        ASSERT_EQ(files.size(), 2) << files.join(" ").toStdString() << ": a file without a picture is gone";
        EXPECT_TRUE(pathsOf(indexed()).contains(QSet<QString>(files.begin(), files.end())));
        EXPECT_TRUE(files[0].endsWith(r.firstSuffix)) << files[0].toStdString();
        EXPECT_TRUE(codecsOf(files[0]).startsWith(videoCodecName(codec()))) << files[0].toStdString();
        EXPECT_TRUE(codecsOf(files[1]).startsWith(videoCodecName(after))) << files[1].toStdString();
        // The alarm recording begins two seconds into the first five.
        EXPECT_GE(picturesIn(files[0], codec()), 10u) << "the pictures before the change are kept";
        EXPECT_GE(picturesIn(files[1], after), 50u);
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, CodecChangeTest, ::testing::Values(Codec::H264, Codec::H265),
    [](const auto& p) { return std::string(p.param == Codec::H264 ? "FromH264" : "FromH265"); });

class StartOnFullDiskTest : public RecordingTest { };

// A recording whose file cannot be made on a full disk leaves no file (no
// empty one under its name either), nothing is indexed, the window does not
// record, and the host reads why, naming the file, as for a write that fails.
TEST_P(StartOnFullDiskTest, ARecordingThatCannotStartLeavesNoFileAndTheHostIsTold)
{
    PictureReceiver receiver;
    openWindow(receiver, kWindow);
    giveRecordDiskRoom();
    setRecordFormat(0);
    const QByteArray base = recordFolder().toLocal8Bit();
    const struct {
        const char* name;
        QString folder; // where the recording's file goes
        std::function<void()> start;
    } starts[] = {
        {"manual", QDir(recordFolder()).filePath(QString::number(kWindow + 1)),
            [&] { Tarn_Client_StartManualRecord(kWindow, 0, base.constData()); }},
        {"plan", cameraFolder(recordFolder()), [&] { record::startPlanRecord(kWindow, base.constData()); }},
        {"alarm", cameraFolder(CDataCenter::Instance()->path(DataPath::AlarmRecord)),
            [&] {
                const long now = QDateTime::currentSecsSinceEpoch();
                Tarn_Client_StartDevAlarmRecord(m_device, 0, 1, now, now + 20, kWindow);
            }},
    };
    for (const auto& s : starts) {
        SCOPED_TRACE(s.name);
        SmallDisk disk(s.folder);
        TARN_REQUIRE_SMALL_DISK(disk);
        disk.fill();
        const std::size_t from = host.messages().size();
        s.start();
        std::string told;
        ASSERT_TRUE(waitFor([&] {
            const std::vector<HostMessage> all = host.messages();
            for (std::size_t i = from; i < all.size(); ++i)
                if (all[i].type == TARN_MSG_ERROR_TEXT && all[i].code == TARN_ERROR_TEXT)
                    told = all[i].s1.text;
            return !told.empty();
        })) << "the host is told";
        EXPECT_NE(told.find(disk.folder().toStdString()), std::string::npos) << told;
        EXPECT_EQ(disk.names(), QStringList{}) << "no file is left";
        EXPECT_EQ(Tarn_Client_isRecording(kWindow), 0);
        EXPECT_TRUE(indexed().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(H264, StartOnFullDiskTest, ::testing::Values(Codec::H264),
    [](const auto&) { return std::string("H264"); });

} // namespace
} // namespace tarn::test
