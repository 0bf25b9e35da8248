/*
 * Runs the library against a simulated camera and lets tests poll what the host callback recorded.
 * SetUp starts the library and logs the user in; addCamera or addTestPictureRecorder then fills
 * m_options, starts the simulator and registers the device. count and last scan the recorded host
 * messages, and the wait helpers repeat such scans until a limit. m_options outlives each
 * simulator, so a restarted camera comes back with the same settings and port.
 */
#include "LivePreviewFixture.h"

#include "Global/Ping.h"
#include "TarnClient.h"

#include <QDir>

namespace tarn::test {

using namespace std::chrono_literals;

void LivePreviewFixture::SetUp()
{
    AppDirTest::SetUp();
    // Set before Init, so a ping made while the library starts already gets the stub's 0.
    setPingRunner([](const QString&, const QStringList&, int) { return 0; });
    ASSERT_EQ(Tarn_Client_Init(nullptr, &HostRecorder::callback, &host, 0), 0);
    ASSERT_EQ(Tarn_Client_UserLogin("admin", "qorvu", Tarn_Login_Local, nullptr), 1);
    ASSERT_TRUE(waitFor([&] { return count(TARN_MSG_WINDOW, TARN_WINDOW_ALL_DATA_READ) > 0; }));
}

void LivePreviewFixture::TearDown()
{
    // The library stops while the camera still exists, and the ping stub goes last. A test may
    // have called UnInit itself, so this can be the second call.
    Tarn_Client_UnInit();
    m_simulator.reset();
    setPingRunner(nullptr);
    AppDirTest::TearDown();
}

void LivePreviewFixture::addCamera(const ClipSpec& spec, int channels)
{
    clip = makeClip(spec, appDir());
    addDevice(clip.elementaryPath.toStdString(), channels);
}

void LivePreviewFixture::addTestPictureRecorder(int channels) { addDevice({}, channels); }

void LivePreviewFixture::addDevice(const std::string& source, int channels)
{
    m_options = {};
    // Port 0 lets the system pick a free port. The chosen one is stored below, so a later
    // restartCamera listens where the library expects the device.
    m_options.port = 0;
    m_options.password = kPassword;
    m_options.channels = channels;
    m_options.kind = channels > 1 ? devsim::DeviceKind::Recorder : devsim::DeviceKind::Camera;
    m_options.source = source;
    restartCamera();
    ASSERT_TRUE(m_simulator);
    m_options.port = m_simulator->ports().at(0);
    device = Tarn_Client_AddDeviceByIP(
        "127.0.0.1", m_options.port, "admin", kPassword, 0, "Hall", 0, 0, 0, Tarn_AddDevice_CheckedLogin);
    ASSERT_GT(device, 0);
    ASSERT_TRUE(waitFor([&] { return last(TARN_MSG_DEVICE, TARN_DEVICE_LOGIN_RESULT).p3 == 1; }, 15s));
}

void LivePreviewFixture::restartCamera()
{
    // m_events is kept across restarts, so cameraEvents counts the lines of earlier simulators
    // too.
    m_simulator = std::make_unique<devsim::Simulator>(m_options, [this](const std::string& line) {
        std::lock_guard lock(m_eventsMutex);
        m_events.push_back(line);
    });
    std::string error;
    ASSERT_TRUE(m_simulator->start(error)) << error;
}

void LivePreviewFixture::command(const std::string& line)
{
    std::string error;
    ASSERT_TRUE(m_simulator->command(line, error)) << error;
}

std::size_t LivePreviewFixture::count(int type, int code) const
{
    std::size_t n = 0;
    for (const HostMessage& m : host.messages())
        n += m.type == type && m.code == code;
    return n;
}

HostMessage LivePreviewFixture::last(int type, int code) const
{
    // Later matches overwrite earlier ones. Without a match p3 stays 0, so addDevice's wait for p3
    // == 1 cannot end before a login result has come.
    HostMessage found;
    for (const HostMessage& m : host.messages()) {
        if (m.type == type && m.code == code)
            found = m;
    }
    return found;
}

bool LivePreviewFixture::waitForCount(
    int type, int code, std::size_t atLeast, std::chrono::milliseconds limit)
{
    return waitFor([&] { return count(type, code) >= atLeast; }, limit);
}

::testing::AssertionResult LivePreviewFixture::picturesMatchReference(
    const PictureReceiver& receiver, std::size_t distinct) const
{
    // Holds each picture once: twelve pictures with two repeats count as ten.
    std::vector<Bytes> seen;
    for (const Bytes& picture : receiver.pictures()) {
        if (std::find(clip.reference.begin(), clip.reference.end(), picture) == clip.reference.end())
            return ::testing::AssertionFailure()
                << "a picture of " << picture.size() << " bytes is none of ffmpeg's";
        if (std::find(seen.begin(), seen.end(), picture) == seen.end())
            seen.push_back(picture);
    }
    if (seen.size() < distinct)
        return ::testing::AssertionFailure() << "only " << seen.size() << " different pictures";
    return ::testing::AssertionSuccess();
}

std::size_t LivePreviewFixture::cameraEvents(const std::string& name) const
{
    // The closing quote is part of the pattern, so a name does not match a longer one that begins
    // with it.
    const std::string field = "\"event\":\"" + name + "\"";
    std::lock_guard lock(m_eventsMutex);
    return static_cast<std::size_t>(std::count_if(m_events.begin(), m_events.end(),
        [&](const std::string& line) { return line.find(field) != std::string::npos; }));
}

bool LivePreviewFixture::stopped(const PictureReceiver& receiver)
{
    // Looks at the newest call only: a picture or start mark after the end mark makes this false
    // again, and so does a receiver that was never called.
    const std::vector<SlotCall> calls = receiver.calls();
    return !calls.empty() && calls.back().isMark(0);
}

} // namespace tarn::test
