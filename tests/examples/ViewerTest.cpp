// tarn-viewer against simulated devices: its exit code, its printed counts
// and its screenshot, as the host author who copies it would check them.
#include "Recorder.h"
#include "TestEnvironment.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <map>
#include <memory>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPassword = "viewer-pass";

class ViewerTest : public AppDirTest {
protected:
    void TearDown() override
    {
        if (viewer.state() != QProcess::NotRunning) {
            viewer.kill();
            viewer.waitForFinished();
        }
        AppDirTest::TearDown();
    }

    void run(const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TARN_APP_DIR"), appDir());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        viewer.setProcessEnvironment(environment);
        viewer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        viewer.start(QStringLiteral(TARN_VIEWER_PATH), arguments);
        ASSERT_TRUE(viewer.waitForStarted());
    }

    // Reads what the viewer printed so far; true once a line matches.
    bool printed(const QString& pattern)
    {
        output += QString::fromLocal8Bit(viewer.readAllStandardOutput());
        return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(output).hasMatch();
    }
    bool waitForLine(const QString& pattern, std::chrono::milliseconds limit = 20s)
    {
        return waitFor([&] { return printed(pattern); }, limit);
    }
    int waitForExit()
    {
        EXPECT_TRUE(waitFor([&] { return viewer.state() == QProcess::NotRunning; }, 60s));
        printed(QString());
        return viewer.exitStatus() == QProcess::NormalExit ? viewer.exitCode() : -1;
    }

    // The pictures per window from the final lines "window N  TITLE: P pictures".
    std::map<int, int> pictureCounts() const
    {
        std::map<int, int> counts;
        const QRegularExpression line(
            QStringLiteral("^window (\\d+)  .*: (\\d+) pictures$"), QRegularExpression::MultilineOption);
        for (auto it = line.globalMatch(output); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            counts[match.captured(1).toInt()] = match.captured(2).toInt();
        }
        return counts;
    }

    QProcess viewer;
    QString output;
};

TEST_F(ViewerTest, EveryChannelOfARecorderGetsPicturesAndTheGridIsSaved)
{
    Recorder recorder(0, 3, kPassword);
    const QString device = recorder.address();
    const QString screenshot = appDir() + QStringLiteral("/grid.png");
    run({"--device", device, "--password", kPassword, "--seconds", "120", "--screenshot", screenshot});
    // The run ends once every window told its first picture and its open,
    // which on a loaded machine come when they come.
    ASSERT_TRUE(waitFor(
        [&] {
            bool all = printed(QStringLiteral("^window 2  %1 ch 3: playing$").arg(device));
            for (int window = 0; window < 3; ++window)
                all = printed(QStringLiteral("^window %1  .*: receiving$").arg(window)) && all;
            return all;
        },
        60s))
        << output.toStdString();
    viewer.terminate();

    EXPECT_EQ(waitForExit(), 0) << output.toStdString();
    const std::map<int, int> counts = pictureCounts();
    ASSERT_EQ(counts.size(), 3u) << output.toStdString();
    for (const auto& [window, pictures] : counts)
        EXPECT_GT(pictures, 0) << "window " << window;

    const QImage grid(screenshot);
    ASSERT_FALSE(grid.isNull());
    EXPECT_EQ(grid.size(), QSize(1280, 720));
    // The test picture is drawn, not only the black cells.
    int coloured = 0;
    for (int y = 0; y < grid.height(); y += 16) {
        for (int x = 0; x < grid.width(); x += 16)
            coloured += QColor(grid.pixel(x, y)).saturation() > 64;
    }
    EXPECT_GT(coloured, 100);
}

TEST_F(ViewerTest, AWindowWithoutPicturesMakesTheRunFail)
{
    auto recorder = std::make_unique<Recorder>(0, 1, kPassword);
    const int absentPort = recorder->port();
    recorder.reset();
    run({"--device", QStringLiteral("127.0.0.1:%1").arg(absentPort), "--seconds", "2"});
    EXPECT_EQ(waitForExit(), 1) << output.toStdString();
    EXPECT_EQ(pictureCounts(), (std::map<int, int>{{0, 0}})) << output.toStdString();
}

TEST_F(ViewerTest, WindowsOpenAgainWhenTheirDeviceIsBack)
{
    auto recorder = std::make_unique<Recorder>(0, 1, kPassword);
    const int port = recorder->port();
    run({"--device", QStringLiteral("127.0.0.1:%1").arg(port), "--password", kPassword, "--seconds", "120"});
    ASSERT_TRUE(waitForLine(QStringLiteral(": receiving$"))) << output.toStdString();

    recorder.reset();
    ASSERT_TRUE(waitForLine(QStringLiteral(": offline"))) << output.toStdString();
    output.clear();
    recorder = std::make_unique<Recorder>(port, 1, kPassword);
    // The open's message and the first picture reach the viewer on different
    // roads, so either line may come first; a relogin under a sanitizer on a
    // busy machine takes its time.
    ASSERT_TRUE(waitFor(
        [&] { return printed(QStringLiteral(": playing$")) && printed(QStringLiteral(": receiving$")); },
        60s))
        << output.toStdString();
    viewer.terminate();
    EXPECT_EQ(waitForExit(), 0) << "a signal ends the run as --seconds does";
    EXPECT_GT(pictureCounts()[0], 0);
}

} // namespace
} // namespace tarn::test
