/*
 * Runs the simulated device as a child process, with its standard output read for the ready line
 * and its standard input used for commands.
 */
#include "DeviceProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace tarn::bench {

bool DeviceProcess::start(const QStringList& arguments, std::chrono::seconds limit)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QCoreApplication::applicationDirPath() + "/tarn-devsim", arguments);
    if (!m_process.waitForStarted())
        return false;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < std::chrono::milliseconds(limit).count()) {
        while (m_process.canReadLine()) {
            if (m_process.readLine().contains("\"ready\""))
                return true;
        }
        // Blocks for at most 100 ms, so the time limit is checked again even when the device
        // prints nothing.
        m_process.waitForReadyRead(100);
    }
    return false;
}

void DeviceProcess::command(const QByteArray& line)
{
    m_process.write(line + '\n');
    // Pushes the line out now, since the measuring thread need not return to an event loop that
    // would.
    m_process.waitForBytesWritten();
}

DeviceProcess::~DeviceProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Asks first, by end of input and a terminate request, and kills only after five seconds.
    m_process.closeWriteChannel();
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished();
}

} // namespace tarn::bench
