// The README's host run as its reader would run it, against tarn-devsim.
#include "Recorder.h"
#include "TestEnvironment.h"

#include <QProcess>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPassword = "first-pass";

class FirstHostTest : public AppDirTest {
protected:
    // Runs the host to its end and returns its exit code; `output` holds what it printed.
    int run(const QStringList& arguments)
    {
        QProcess host;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TARN_APP_DIR"), appDir());
        host.setProcessEnvironment(environment);
        host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        host.start(QStringLiteral(TARN_FIRST_HOST_PATH), arguments);
        EXPECT_TRUE(host.waitForStarted());
        EXPECT_TRUE(waitFor([&] { return host.state() == QProcess::NotRunning; }, 60s));
        output = QString::fromLocal8Bit(host.readAllStandardOutput());
        return host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1;
    }

    QString output;
};

TEST_F(FirstHostTest, ShowsTheCameraOfADeviceItAdds)
{
    Recorder camera(0, 1, kPassword);
    const QString port = QString::number(camera.port());

    EXPECT_EQ(run({"127.0.0.1", port, kPassword, "3"}), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("login: 1"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("channel opened"))) << output.toStdString();

    // It removes the device it added, so a second run adds it again.
    EXPECT_EQ(run({"127.0.0.1", port, kPassword, "3"}), 0) << output.toStdString();
}

TEST_F(FirstHostTest, AWrongDevicePasswordShowsNoPicture)
{
    Recorder camera(0, 1, kPassword);

    EXPECT_EQ(run({"127.0.0.1", QString::number(camera.port()), "wrong", "3"}), 1) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("login: -7"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("0 pictures"))) << output.toStdString();
}

} // namespace
} // namespace tarn::test
