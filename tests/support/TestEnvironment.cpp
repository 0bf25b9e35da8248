/*
 * Points TARN_APP_DIR at a fresh folder around each test, and waits for conditions while Qt events
 * are delivered.
 */
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace tarn::test {

void AppDirTest::SetUp()
{
    // Saved before the assertion, because TearDown runs even when SetUp fails.
    m_programDir = qgetenv("TARN_APP_DIR");
    ASSERT_TRUE(m_dir.isValid());
    qputenv("TARN_APP_DIR", m_dir.path().toLocal8Bit());
}

void AppDirTest::TearDown()
{
    if (m_programDir.isEmpty())
        qunsetenv("TARN_APP_DIR");
    else
        qputenv("TARN_APP_DIR", m_programDir);
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        // The condition gets a last check, as it may have come true since the loop tested it.
        if (timer.hasExpired(limit.count()))
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

} // namespace tarn::test
