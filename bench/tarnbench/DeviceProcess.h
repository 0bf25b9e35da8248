#pragma once

// The simulated device in a process of its own, so that its CPU is not the
// host's: started with its command line, ready once it says so, and steered
// through its standard input.

#include <QProcess>
#include <QStringList>

#include <chrono>

namespace tarn::bench {

class DeviceProcess {
public:
    // Starts `tarn-devsim` (next to this program) with `arguments` and waits
    // for its ready line. False when it did not start or say ready in time.
    bool start(const QStringList& arguments, std::chrono::seconds limit = std::chrono::seconds(30));
    void command(const QByteArray& line);
    long long pid() const { return m_process.processId(); }
    ~DeviceProcess();

private:
    QProcess m_process;
};

} // namespace tarn::bench
