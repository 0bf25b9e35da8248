/*
 * Runs the client library in the test process against a simulated camera and gives tests the means
 * to steer both. SetUp starts the simulator, logs in and adds the camera; what the library reports
 * back lands in the host recorder, which tests read through count(). Windows are opened and
 * closed, and the device is lost, by messages pushed to the logic module, so their effect has to
 * be waited for. The ping runner, clock and disk probe are process-wide and are taken out again in
 * TearDown.
 */
#include "RecordingFixture.h"

#include "Global/Clock.h"
#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Global/Ping.h"
#include "Global/RecordData.h"
#include "Global/RecordFolders.h"
#include "Logic/DiskSpace.h"
#include "Logic/LogicMdl.h"
#include "Logic/MonitorMdl.h"
#include "TarnClient.h"
#include "storage/RecordIndex.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <climits>

namespace tarn::test {

using namespace std::chrono_literals;

namespace {

constexpr const char* kPassword = "s3cret-pass";

} // namespace

QString* RecordingTest::s_h265Source = nullptr;

void RecordingTest::SetUpTestSuite()
{
    // Static, so the folder outlives this call; a plain local would delete the clip on return.
    static QTemporaryDir dir;
    s_h265Source = new QString(dir.filePath("source.mp4"));
    // 20 seconds at 25 pictures a second give 500 pictures, with a key picture at least every 25.
    EXPECT_EQ(runTool("ffmpeg",
                  {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-t", "20",
                      "-c:v", "libx265", "-preset", "ultrafast", "-x265-params",
                      "keyint=25:open-gop=0:log-level=error", *s_h265Source}),
        0);
}

void RecordingTest::TearDownTestSuite()
{
    delete s_h265Source;
    s_h265Source = nullptr;
}

void RecordingTest::SetUp()
{
    AppDirTest::SetUp();
    setPingRunner([](const QString&, const QStringList&, int) { return 0; });
    // The offset is static, so an earlier test's advance would otherwise carry over.
    s_clockOffset = 0;
    tarn::setClock({.wall = &aheadClock});
    devsim::Options options;
    options.port = 0;
    options.password = kPassword;
    if (codec() == Codec::H265)
        options.source = s_h265Source->toStdString();
    adjustCamera(options);
    // The closing quote in the first prefix keeps "stream-end" events from counting as opened
    // streams.
    m_simulator = std::make_unique<devsim::Simulator>(std::move(options), [this](const std::string& event) {
        if (event.rfind(R"({"event":"stream")", 0) == 0)
            ++m_streamsOpened;
        else if (event.rfind(R"({"event":"stream-end")", 0) == 0)
            ++m_streamsClosed;
    });
    std::string error;
    ASSERT_TRUE(m_simulator->start(error)) << error;
    ASSERT_EQ(Tarn_Client_Init(nullptr, &HostRecorder::callback, &host, 0), 0);
    ASSERT_EQ(Tarn_Client_UserLogin("admin", "qorvu", Tarn_Login_Local, nullptr), 1);
    // The camera is added only once the library has reported its data read.
    ASSERT_TRUE(waitFor([&] { return count(TARN_MSG_WINDOW, TARN_WINDOW_ALL_DATA_READ) > 0; }));
    m_device = Tarn_Client_AddDeviceByIP("127.0.0.1", m_simulator->ports().at(0), "admin", kPassword, 0,
        kDeviceName, 0, 0, 0, Tarn_AddDevice_Checked);
    ASSERT_GT(m_device, 0);
    ASSERT_TRUE(waitFor([&] { return count(TARN_MSG_DEVICE, TARN_DEVICE_LOGIN_RESULT) > 0; }, 15s));
}

// The library shuts down first, while the test's clock and disk probe still serve recordings that
// end with it. A test may already have reset the simulator; a second reset does nothing.
void RecordingTest::TearDown()
{
    Tarn_Client_UnInit();
    m_simulator.reset();
    record::setDiskProbe(nullptr);
    tarn::setClock({});
    setPingRunner(nullptr);
    AppDirTest::TearDown();
}

// The receiver goes into the message as a bare pointer. A failed wait returns from this helper
// only, not from the calling test.
void RecordingTest::openWindow(PictureReceiver& receiver, int number)
{
    CPlayWndInfo& info = window(number);
    info.SetDeviceID(static_cast<unsigned long>(m_device));
    info.SetChannel(0);
    info.SetStatus(EnumPlayStatus::Playing);
    info.SetPlayType(EnumPlayType::Live);
    Inner_Msg msg = makeInnerMsg(LogicMsgId::OpenVideo, LogicMsgKind::Notification);
    msg.lDeviceID = m_device;
    msg.pBuf1 = &receiver;
    msg.lParam2 = number;
    CGlobalAppData::Instance()->GetLogicMdl()->PushAppMsg(msg);
    ASSERT_TRUE(waitFor([&] { return receiver.pictureCount() >= 3; }, 15s));
}

CPlayWndInfo& RecordingTest::window(int number)
{
    return *CGlobalAppData::Instance()->GetPlayWndInfo(number);
}

std::size_t RecordingTest::count(int type, int code) const
{
    std::size_t n = 0;
    for (const HostMessage& m : host.messages())
        n += m.type == type && m.code == code;
    return n;
}

QString RecordingTest::recordFolder() const { return QDir(appDir()).filePath("rec"); }

// The values reach the file at the latest when `ini` is destroyed on return.
void RecordingTest::setRecordFormat(int format, int encodeMode)
{
    QSettings ini(QDir(appDir()).filePath("config.ini"), QSettings::IniFormat);
    ini.setValue("Local/RecordFormat", format);
    ini.setValue("Local/EncodeMode", encodeMode);
}

// Every path gets the same answer, half of the disk free: 100000 MiB available of 200000.
void RecordingTest::giveRecordDiskRoom(std::uint64_t availableMiB)
{
    record::setDiskProbe([availableMiB](const QString&) {
        return std::optional<record::DiskSpace>(record::DiskSpace{2 * availableMiB, availableMiB});
    });
    RecordStorageSettings settings = CRecordData::Instance()->settings();
    settings.disks = {appDir().toStdString()};
    CRecordData::Instance()->setSettings(settings);
}

QList<TQ_RECORD_INFO> RecordingTest::indexed() const
{
    QList<TQ_RECORD_INFO> out;
    CStorageManager::Instance()->QueryRecordByChannel(m_device, 0, 0, LONG_MAX, out, 0);
    return out;
}

bool RecordingTest::waitForIndexed(int entries) const
{
    return waitFor([&] { return indexed().size() >= entries; }, 20s);
}

// A fresh QFileInfo for each poll avoids a cached size; a file that does not exist yet counts as 0
// bytes.
bool RecordingTest::waitForFileSize(const QString& path, qint64 bytes)
{
    return waitFor([&] { return QFileInfo(path).size() > bytes; }, 20s);
}

void RecordingTest::closeWindow(int number)
{
    Inner_Msg msg = makeInnerMsg(LogicMsgId::CloseVideoByWnd, LogicMsgKind::Request);
    msg.lDeviceID = m_device;
    msg.nParam2 = number;
    CGlobalAppData::Instance()->GetLogicMdl()->PushAppMsg(msg);
}

// The simulator itself keeps running; only the notification is sent.
void RecordingTest::loseDevice()
{
    Inner_Msg lost = makeInnerMsg(LogicMsgId::MonitorDeviceLinkBroken, LogicMsgKind::Notification);
    lost.lDeviceID = m_device;
    CGlobalAppData::Instance()->GetLogicMdl()->PushAppMsg(lost);
}

std::int64_t RecordingTest::aheadClock()
{
    // Widened before multiplying: as a 32-bit int, the milliseconds would overflow after about 24
    // days of offset.
    return QDateTime::currentMSecsSinceEpoch() + std::int64_t{s_clockOffset} * 1000;
}

// Calls add up: two of 180 seconds put the clock 360 ahead.
void RecordingTest::advanceClock(int seconds) { s_clockOffset += seconds; }

QString videoCodecName(Codec codec) { return codec == Codec::H264 ? "h264" : "hevc"; }

} // namespace tarn::test
