// Talk through the real Qt audio path: a PulseAudio daemon of the test's own,
// on a private socket, with a null sink whose monitor is the microphone. A
// tone played into the sink is heard by the microphone, goes to a simulated
// device and comes back to the speaker.

#include "Global/Ping.h"
#include "HostRecorder.h"
#include "SimulatedDevices.h"
#include "TarnClient.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPassword = "s3cret-pass";
constexpr int kSampleRate = 8000;
constexpr int kToneHz = 1000;
constexpr int kToneSeconds = 4;

QByteArray toneBytes()
{
    // 8000 samples/s * 4 s * 2 bytes makes 64000 bytes. They may start uninitialized because the
    // loop below writes all 32000 samples.
    QByteArray bytes(kSampleRate * kToneSeconds * 2, Qt::Uninitialized);
    auto* samples = reinterpret_cast<std::int16_t*>(bytes.data());
    for (int i = 0; i < kSampleRate * kToneSeconds; ++i)
        samples[i] = static_cast<std::int16_t>(12000 * std::sin(2.0 * M_PI * kToneHz * i / kSampleRate));
    return bytes;
}

class TalkPulseAudioTest : public AppDirTest {
protected:
    void SetUp() override
    {
        AppDirTest::SetUp();
        ASSERT_TRUE(m_audioDir.isValid());
        // The daemon comes before the client, so that PULSE_SERVER already points at it when the
        // library opens its audio.
        startDaemon();
        // This runner answers 0 at once without starting a process; TearDown takes it out again
        // with nullptr.
        setPingRunner([](const QString&, const QStringList&, int) { return 0; });
        devsim::Options options;
        // Port 0 leaves the choice of a free port to the system; the test asks for the real one
        // through devices.port().
        options.port = 0;
        options.password = kPassword;
        options.serial = "TARNSIM";
        devices.start(std::move(options));
        ASSERT_EQ(Tarn_Client_Init(nullptr, &HostRecorder::callback, &host, 0), 0);
        ASSERT_EQ(Tarn_Client_UserLogin("admin", "qorvu", Tarn_Login_Local, nullptr), 1);
    }

    void TearDown() override
    {
        // The client goes first, while the devices and the daemon it may still be using are
        // running.
        Tarn_Client_UnInit();
        devices.stop();
        setPingRunner(nullptr);
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished(5000);
        }
        AppDirTest::TearDown();
    }

    QString socketPath() const { return m_audioDir.filePath(QStringLiteral("native")); }

    QProcessEnvironment audioEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Each variable gets a directory of its own below the temporary one, so that the
        // PulseAudio programs neither read the user's configuration nor reach a daemon the user
        // already runs.
        for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH", "PULSE_STATE_PATH"}) {
            const QString dir = m_audioDir.filePath(QString::fromLatin1(name));
            QDir().mkpath(dir);
            env.insert(QString::fromLatin1(name), dir);
        }
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socketPath());
        return env;
    }

    void startDaemon()
    {
        m_daemon.setProcessEnvironment(audioEnvironment());
        m_daemon.setStandardOutputFile(QProcess::nullDevice());
        m_daemon.setStandardErrorFile(m_audioDir.filePath(QStringLiteral("daemon.log")));
        // "-n" skips the default startup script, so the daemon has just the two modules loaded
        // here. The idle time of -1 keeps it alive while no client is connected, and anonymous
        // authentication lets clients in without a shared cookie.
        m_daemon.start(QStringLiteral("pulseaudio"),
            {"-n", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1", "--disallow-exit",
                "--log-target=stderr", "--load=module-null-sink sink_name=speaker",
                "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socketPath()});
        ASSERT_TRUE(m_daemon.waitForStarted(5000)) << "pulseaudio is needed (scripts/setup installs it)";
        // A started process does not listen yet. The socket file appears once the protocol module
        // is loaded, and clients can connect from then on.
        ASSERT_TRUE(waitFor([&] { return QFileInfo(socketPath()).exists(); }));
        // The library's audio, the microphone and the speaker, goes to this daemon.
        qputenv("PULSE_SERVER", ("unix:" + socketPath()).toLocal8Bit());
    }

    // Plays the tone into the null sink, so that its monitor hears it.
    void waitForToneEnd() { m_tone.waitForFinished(15000); }

    void playTone()
    {
        m_tone.setProcessEnvironment(audioEnvironment());
        m_tone.start(QStringLiteral("pacat"),
            {"--playback", "--raw", "--format=s16le", "--rate=8000", "--channels=1", "--device=speaker"});
        ASSERT_TRUE(m_tone.waitForStarted(5000));
        m_tone.write(toneBytes());
        // End of input makes pacat play out what it holds and exit, which is what waitForToneEnd()
        // waits for.
        m_tone.closeWriteChannel();
    }

    // The playback streams of the daemon that belong to this process.
    int ownPlaybackStreams()
    {
        QProcess list;
        list.setProcessEnvironment(audioEnvironment());
        list.start(QStringLiteral("pactl"), {"list", "sink-inputs"});
        list.waitForFinished(5000);
        // PulseAudio lists the owning process id among a stream's properties. The pacat that plays
        // the tone has another id, so its stream is not counted.
        const QString marker
            = QStringLiteral("application.process.id = \"%1\"").arg(QCoreApplication::applicationPid());
        return QString::fromLocal8Bit(list.readAllStandardOutput()).count(marker);
    }

    // Looks through all messages so far, so an event that came before the call is found too. p2 is
    // not compared.
    bool hostHas(int code, long device, int p3) const
    {
        for (const HostMessage& m : host.messages())
            if (m.type == TARN_MSG_DEVICE && m.code == code && m.p1 == device && m.p3 == p3)
                return true;
        return false;
    }

    HostRecorder host;
    SimulatedDevices devices;

private:
    // Declared before the processes and so destroyed after them: the directory with the socket and
    // the log outlives the programs that use it.
    QTemporaryDir m_audioDir;
    QProcess m_daemon;
    QProcess m_tone;
};

TEST_F(TalkPulseAudioTest, TheMicrophoneReachesTheDeviceAndItsAudioTheSpeaker)
{
    ASSERT_TRUE(waitFor([&] { return host.count() > 0; }));
    const long id = Tarn_Client_AddDeviceByIP(
        "127.0.0.1", devices.port(), "admin", kPassword, 0, "camera", 0, 0, 0, Tarn_AddDevice_Checked);
    ASSERT_GT(id, 0);
    ASSERT_TRUE(waitFor([&] { return hostHas(TARN_DEVICE_LOGIN_RESULT, id, TARN_CLIENT_OK); }, 15s));

    // pacat plays in the background for about four seconds, so the tone is already on its way to
    // the monitor when the talk opens the microphone.
    playTone();
    ASSERT_EQ(Tarn_Client_StartTalk(id, -1), 1);
    ASSERT_TRUE(waitFor([&] { return hostHas(TARN_DEVICE_TALK_STARTED, id, 0); }, 15s))
        << "the talk did not start with the daemon's microphone";
    EXPECT_TRUE(waitFor([&] { return devices.count("talk-audio", "\"codec\":14") == 1; }, 15s));
    // The device's audio plays on a stream of this process.
    EXPECT_TRUE(waitFor([&] { return ownPlaybackStreams() >= 1; }, 15s));
    waitForToneEnd();

    ASSERT_EQ(Tarn_Client_StopTalk(id, -1), 1);
    ASSERT_TRUE(waitFor([&] { return devices.count("talk-end") == 1; }, 15s));
    const std::string end = devices.last("talk-end");
    EXPECT_NE(end.find("\"codec\":14"), std::string::npos) << end;
    // The tone, not silence: many different A-law codes reached the device.
    const auto at = end.find("\"distinct\":");
    ASSERT_NE(at, std::string::npos) << end;
    // The marker "distinct": is 11 characters long, so at + 11 is the first digit of the number,
    // and stoi stops at the first character after it. Silence would encode to very few different
    // codes, while a sine of this amplitude passes through many.
    EXPECT_GT(std::stoi(end.substr(at + 11)), 16) << end;
    EXPECT_TRUE(waitFor([&] { return hostHas(TARN_DEVICE_TALK_STOPPED, id, 1); }, 15s));
}

} // namespace
} // namespace tarn::test
