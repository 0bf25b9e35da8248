/*
 * Runs the client library against a simulated device and gives tests ways to wait for what it
 * reports. SetUp starts the library with this object as callback context, and the callback splits
 * what arrives: device record messages go to m_found, the rest to the host recorder. Library calls
 * answer before their results arrive, so helpers note how many messages exist, make the call, then
 * wait for more. m_mutex guards m_found and m_events, which callbacks fill while the test reads
 * them.
 */
#include "PlaybackHostFixture.h"

#include "Global/Ping.h"
#include "Recordings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <cstring>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;
constexpr const char* kPassword = "s3cret-pass";
constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 360;
constexpr long kLocalDevice = 7;

} // namespace

tagTarn_RecordInfo localRecord(const QString& path, std::time_t begin, std::time_t end)
{
    tagTarn_RecordInfo info{};
    info.DeviceID = kLocalDevice;
    info.Source = Tarn_RecordSource_Local;
    info.Type = 1;
    const QByteArray local = path.toLocal8Bit();
    // At most one byte less than the name's size is copied, so the zeroed struct keeps a
    // terminator after a cut path.
    std::memcpy(info.Name, local.constData(), std::min<std::size_t>(local.size(), sizeof info.Name - 1));
    info.BeginTime = static_cast<std::uint64_t>(begin);
    info.EndTime = static_cast<std::uint64_t>(end);
    return info;
}

QString writeFramedRecording(const QString& path, int seconds)
{
    devsim::Recordings recordings(1, 1, seconds, std::time(nullptr),
        [](std::string& error) { return devsim::makeTestPatternFeed(kPictureWidth, kPictureHeight, error); });
    std::string error;
    // at(0) throws when the search finds nothing, which ends the test instead of reading an empty
    // list.
    const auto file = recordings.find(0, 0, 0, std::time(nullptr) + 1, 1).at(0);
    const std::string bytes = devsim::Recordings::join(recordings.frames(file, error));
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

void PlaybackHostTest::SetUp()
{
    AppDirTest::SetUp();
    // Stands in for the real ping before the library starts: every run reports 0 without starting
    // a process.
    setPingRunner([](const QString&, const QStringList&, int) { return 0; });
    ASSERT_EQ(Tarn_Client_Init(nullptr, &PlaybackHostTest::callback, this, 0), 0);
    ASSERT_EQ(Tarn_Client_UserLogin("admin", "qorvu", Tarn_Login_Local, nullptr), 1);
    ASSERT_TRUE(waitFor([&] { return count(TARN_MSG_WINDOW, TARN_WINDOW_ALL_DATA_READ) > 0; }));
}

void PlaybackHostTest::TearDown()
{
    Tarn_Client_UnInit();
    m_simulator.reset();
    setPingRunner(nullptr);
    AppDirTest::TearDown();
}

void PlaybackHostTest::startDevice(int recordings, int seconds, const char* name)
{
    devsim::Options options;
    // Port 0 lets the system pick a free one; the number in use is read from ports() after the
    // start.
    options.port = 0;
    options.password = kPassword;
    options.recordings = recordings;
    options.recordingSeconds = seconds;
    m_simulator = std::make_unique<devsim::Simulator>(std::move(options), [this](const std::string& line) {
        std::lock_guard lock(m_mutex);
        m_events.push_back(line);
    });
    std::string error;
    ASSERT_TRUE(m_simulator->start(error)) << error;
    // Counted before the device is added, so a login result from an earlier device cannot end the
    // wait.
    const std::size_t logins = count(TARN_MSG_DEVICE, TARN_DEVICE_LOGIN_RESULT);
    m_device = Tarn_Client_AddDeviceByIP("127.0.0.1", m_simulator->ports().at(0), "admin", kPassword, 0, name,
        0, 0, 0, Tarn_AddDevice_Checked);
    ASSERT_GT(m_device, 0);
    ASSERT_TRUE(waitFor([&] { return count(TARN_MSG_DEVICE, TARN_DEVICE_LOGIN_RESULT) > logins; }, 15s));
}

std::vector<std::string> PlaybackHostTest::deviceEvents(const std::string& name) const
{
    // The closing quote is part of the prefix, so asking for "play" does not also return
    // "playback" events.
    const std::string lead = "{\"event\":\"" + name + "\"";
    std::lock_guard lock(m_mutex);
    std::vector<std::string> out;
    for (const std::string& line : m_events)
        if (name.empty() || line.rfind(lead, 0) == 0)
            out.push_back(line);
    return out;
}

std::size_t PlaybackHostTest::count(int type, int code) const
{
    std::size_t n = 0;
    for (const HostMessage& m : m_host.messages())
        n += m.type == type && m.code == code;
    return n;
}

std::vector<FoundRecord> PlaybackHostTest::found() const
{
    // The copy is made under the lock, so callers can walk it while new records arrive.
    std::lock_guard lock(m_mutex);
    return m_found;
}

bool PlaybackHostTest::waitForQueryEnd(std::size_t ends)
{
    return waitFor(
        [&] {
            std::size_t n = 0;
            for (const auto& f : found())
                n += f.outcome < 0;
            return n >= ends;
        },
        30s);
}

bool PlaybackHostTest::pauseUntilTold(int window)
{
    const auto told = [this] { return messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_PAUSED); };
    // The pause call is a toggle, so a window already paused would play on; p3 of the newest
    // message tells which happened.
    const std::size_t before = told().size();
    if (Tarn_Client_PasuePlayback(window) != 1 || !waitFor([&] { return told().size() > before; }))
        return false;
    // Delivers the pictures already queued for this thread's objects, so none of them changes the
    // window after the return.
    QCoreApplication::sendPostedEvents();
    return told().back().p3 == 1;
}

std::vector<tagTarn_RecordInfo> PlaybackHostTest::deviceFiles()
{
    // Shared by all tests in the process, so each query gets a number of its own, from 101 up.
    static int queryId = 100;
    const std::size_t before = found().size();
    EXPECT_EQ(Tarn_Client_QueryDeviceRecord(
                  m_device, 0, 0, static_cast<long>(std::time(nullptr)) + 60, 0, ++queryId, 0),
        0);
    std::vector<tagTarn_RecordInfo> files;
    if (!waitFor([&] { return found().size() > before && found().back().outcome < 0; }, 30s))
        return files;
    const auto all = found();
    // Starting at the old size leaves out the records of earlier queries; the closing message has
    // a negative outcome and is skipped.
    for (std::size_t i = before; i < all.size(); ++i)
        if (all[i].outcome == 1)
            files.push_back(all[i].record);
    return files;
}

std::vector<HostMessage> PlaybackHostTest::messagesOf(int type, int code) const
{
    std::vector<HostMessage> out;
    for (const HostMessage& m : m_host.messages())
        if (m.type == type && m.code == code)
            out.push_back(m);
    return out;
}

std::vector<tagTarn_RecordInfo> PlaybackHostTest::writeLocalSeries(
    int count, int seconds, const QString& folder, std::vector<QString>* paths)
{
    // Taken once, so the recordings and the search below agree on the end even if the clock ticks
    // between them.
    const std::time_t end = std::time(nullptr);
    devsim::Recordings recordings(1, count, seconds, end,
        [](std::string& error) { return devsim::makeTestPatternFeed(kPictureWidth, kPictureHeight, error); });
    std::vector<tagTarn_RecordInfo> series;
    std::string error;
    for (const auto& file : recordings.find(0, 0, 0, end, static_cast<std::size_t>(count))) {
        // The name is the start in local time plus three zeros for milliseconds: a start at
        // 07:08:09 gives a name ending in 070809000.h264.
        const QString path = (folder.isEmpty() ? appDir() : folder) + "/"
            + QDateTime::fromSecsSinceEpoch(file.start).toString("yyyyMMddhhmmss") + "000.h264";
        const std::string bytes = devsim::Recordings::join(recordings.frames(file, error));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.data(), static_cast<qint64>(bytes.size()));
        if (paths)
            paths->push_back(path);
        series.push_back(localRecord(path, file.start, file.end));
    }
    return series;
}

void PlaybackHostTest::callback(
    tagTarn_MsgType type, int code, long p1, int p2, int p3, char* s1, char* s2, unsigned long n, void* user)
{
    auto* self = static_cast<PlaybackHostTest*>(user);
    // For this code s1 points to a record, not text, so it is copied before the callback returns.
    // A negative outcome leaves the record zeroed. The early return keeps these messages from the
    // host recorder, so count() and messagesOf() never see them.
    if (type == TARN_MSG_DEVICE && code == TARN_DEVICE_RECORD_FOUND) {
        FoundRecord found{p1, p2, p3, {}};
        if (p3 >= 0 && s1)
            std::memcpy(&found.record, s1, sizeof found.record);
        std::lock_guard lock(self->m_mutex);
        self->m_found.push_back(found);
        return;
    }
    HostRecorder::callback(type, code, p1, p2, p3, s1, s2, n, &self->m_host);
}

} // namespace tarn::test
