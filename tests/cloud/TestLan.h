#pragma once

// A test LAN inside the test program's private network namespace: each
// segment is a further namespace joined to this one by a veth pair, with an
// address on both ends and no default route anywhere. Simulated devices and
// floods run inside the segments. Everything goes with the fixture.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <vector>

namespace tarn::test {

// The CPU time this process has used so far, user and system.
std::chrono::microseconds processCpuTime();

class TestLan {
public:
    TestLan() = default;
    ~TestLan();
    TestLan(const TestLan&) = delete;
    TestLan& operator=(const TestLan&) = delete;

    // A segment with the host end at `hostAddress` and the device end at
    // `deviceAddress` (both "a.b.c.d", /24), carrying traffic when it
    // returns; its index, or -1 on failure.
    int addSegment(const QString& hostAddress, const QString& deviceAddress);
    // Runs `command` inside the segment's namespace; true when it succeeded.
    // Its error output goes to the test's unless `quiet`.
    bool runIn(int segment, const QStringList& command, bool quiet = false);
    // The segment's network namespace, for setns(2).
    QString namespacePath(int segment) const;
    // One more address on the segment's device end.
    bool addDeviceAddress(int segment, const QString& address);
    // Starts tarn-lansim with `arguments` in the segment and waits for its
    // "ready" line; null on failure.
    QProcess* startLanSim(int segment, const QStringList& arguments);
    // The same for any program that writes a "ready" line.
    QProcess* startProgram(int segment, const QString& program, const QStringList& arguments);
    // Ends a program started here (SIGTERM) and returns what it wrote since
    // its "ready" line.
    QByteArray stop(QProcess* program);

private:
    struct Segment {
        std::unique_ptr<QProcess> holder; // keeps the namespace alive
        QString deviceInterface;
    };
    static bool run(const QStringList& command, bool quiet = false);
    // Whether a datagram crosses the segment both ways; waits until one has.
    bool carriesTraffic(int segment, const QString& hostInterface) const;
    QString pidOf(int segment) const;

    std::vector<Segment> m_segments;
    std::vector<std::unique_ptr<QProcess>> m_programs;
};

} // namespace tarn::test
