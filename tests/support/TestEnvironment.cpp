#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace tarn::test {

void AppDirTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    qputenv("TARN_APP_DIR", m_dir.path().toLocal8Bit());
}

void AppDirTest::TearDown() { qunsetenv("TARN_APP_DIR"); }

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.hasExpired(limit.count()))
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

} // namespace tarn::test
