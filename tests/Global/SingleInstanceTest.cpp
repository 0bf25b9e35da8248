#include "Global/MyApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <sys/stat.h>

namespace {

constexpr int kLimitMs = 20'000;

// One instance of the probe host, started as its own process.
class Instance {
public:
    Instance(const QString& socketFolder, const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMPDIR", socketFolder); // the socket lives in the temporary folder
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationDirPath() + "/tarn_instance_probe", arguments);
    }

    ~Instance()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(kLimitMs))
            m_process.kill();
        m_process.waitForFinished();
    }

    // The next line the instance prints, or "(none)" when it prints none in time.
    QString nextLine()
    {
        QElapsedTimer timer;
        timer.start();
        while (!m_process.canReadLine()) {
            if (timer.hasExpired(kLimitMs)
                || (m_process.state() == QProcess::NotRunning && !m_process.waitForReadyRead(0)))
                return "(none)";
            m_process.waitForReadyRead(100);
        }
        return QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }

    // The exit code once it ended by itself, -1 when it did not.
    int exitCode()
    {
        if (!m_process.waitForFinished(kLimitMs) || m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        return m_process.exitCode();
    }

    void crash()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

class SingleInstanceTest : public ::testing::Test {
protected:
    std::unique_ptr<Instance> start(const QStringList& arguments = {})
    {
        return std::make_unique<Instance>(m_sockets.path(), arguments);
    }
    QString socketFile() const { return QDir(m_sockets.path()).filePath(CMyApplication::instanceName()); }

    QTemporaryDir m_sockets;
};

} // namespace

TEST_F(SingleInstanceTest, ASecondInstanceWithoutArgumentsHandsOverAnEmptyWordAndExitsWith123)
{
    auto first = start();
    ASSERT_EQ(first->nextLine(), "listening");
    struct stat info { };
    ASSERT_EQ(::stat(socketFile().toLocal8Bit().constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 077, 0u) << "only the user's own processes may connect";

    auto second = start();
    EXPECT_EQ(second->nextLine(), "not listening");
    EXPECT_EQ(second->exitCode(), CMyApplication::kSecondInstanceExitCode);
    EXPECT_EQ(first->nextLine(), "word []");
}

TEST_F(SingleInstanceTest, ASecondInstanceStartedAutomaticallyHandsOverItsLastArgumentAndNeverListens)
{
    auto first = start();
    ASSERT_EQ(first->nextLine(), "listening");

    auto second = start({"-Auto", "open"});
    EXPECT_EQ(second->nextLine(), "not listening");
    EXPECT_EQ(first->nextLine(), "word [open]");

    auto onlyAuto = start({"-Auto"});
    EXPECT_EQ(onlyAuto->nextLine(), "not listening");

    // The first instance still owns the socket: a later one reaches it, and
    // "-Auto" alone was never passed on.
    auto third = start();
    EXPECT_EQ(third->exitCode(), CMyApplication::kSecondInstanceExitCode);
    EXPECT_EQ(first->nextLine(), "word []");
}

TEST_F(SingleInstanceTest, ASocketLeftByACrashedInstanceIsTakenOver)
{
    auto crashed = start();
    ASSERT_EQ(crashed->nextLine(), "listening");
    crashed->crash();
    ASSERT_TRUE(QFileInfo::exists(socketFile()));

    auto next = start();
    EXPECT_EQ(next->nextLine(), "listening");
    auto later = start();
    EXPECT_EQ(later->exitCode(), CMyApplication::kSecondInstanceExitCode);
    EXPECT_EQ(next->nextLine(), "word []");
}
