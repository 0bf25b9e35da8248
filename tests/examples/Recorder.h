#pragma once

// A simulated device for the tests of the example hosts.
#include "TestEnvironment.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>

namespace tarn::test {

// tarn-devsim as a recorder with `channels` channels on `port` (0: any),
// its user "admin" with `password`.
class Recorder {
public:
    Recorder(int port, int channels, const char* password)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(TARN_DEVSIM_PATH),
            {"--listen", QStringLiteral("127.0.0.1:%1").arg(port), "--type", "recorder", "--channels",
                QString::number(channels), "--password", password});
        // The first line is the ready event with the port each device listens on.
        const QRegularExpression ready(QStringLiteral("\"event\":\"ready\".*\"port\":(\\d+)"));
        QString output;
        waitFor([&] {
            output += QString::fromUtf8(m_process.readAllStandardOutput());
            const QRegularExpressionMatch match = ready.match(output);
            m_port = match.hasMatch() ? match.captured(1).toInt() : 0;
            return m_port != 0 || m_process.state() == QProcess::NotRunning;
        });
        EXPECT_NE(m_port, 0) << "tarn-devsim did not start";
    }
    ~Recorder()
    {
        m_process.terminate();
        m_process.waitForFinished();
    }
    int port() const { return m_port; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

private:
    QProcess m_process;
    int m_port = 0;
};

} // namespace tarn::test
