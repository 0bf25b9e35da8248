#include "TestLan.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <string>

namespace tarn::test {
namespace {

constexpr int kStartMs = 10000;
constexpr const char* kPrefix = "/24";
constexpr unsigned long kNamespacePollMs = 5;
constexpr std::size_t kNamespaceNameMax = 64; // "net:[" and an inode number

// "net:[inode]" of a process ("self" or a pid); empty when it is gone.
std::string networkNamespaceOf(const std::string& process)
{
    std::array<char, kNamespaceNameMax> target{};
    const std::string link = "/proc/" + process + "/ns/net";
    const ssize_t length = readlink(link.c_str(), target.data(), target.size() - 1);
    return length > 0 ? std::string(target.data(), static_cast<std::size_t>(length)) : std::string();
}

} // namespace

std::chrono::microseconds processCpuTime()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

TestLan::~TestLan()
{
    for (auto& program : m_programs)
        stop(program.get());
    for (Segment& segment : m_segments) {
        segment.holder->kill();
        segment.holder->waitForFinished();
    }
}

QByteArray TestLan::stop(QProcess* program)
{
    if (program->state() != QProcess::NotRunning) {
        program->terminate();
        if (!program->waitForFinished(kStartMs))
            program->kill();
        program->waitForFinished();
    }
    return program->readAllStandardOutput();
}

bool TestLan::run(const QStringList& command, bool quiet)
{
    QProcess process;
    process.setProcessChannelMode(quiet ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
    process.start(command.front(), command.mid(1));
    return process.waitForFinished(kStartMs) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

QString TestLan::pidOf(int segment) const
{
    return QString::number(m_segments.at(static_cast<std::size_t>(segment)).holder->processId());
}

QString TestLan::namespacePath(int segment) const
{
    return QStringLiteral("/proc/%1/ns/net").arg(pidOf(segment));
}

bool TestLan::runIn(int segment, const QStringList& command, bool quiet)
{
    return run(QStringList{"nsenter", "-t", pidOf(segment), "-n", "--"} + command, quiet);
}

int TestLan::addSegment(const QString& hostAddress, const QString& deviceAddress)
{
    Segment segment;
    segment.holder = std::make_unique<QProcess>();
    segment.holder->start("unshare", {"-n", "sleep", "3600"});
    if (!segment.holder->waitForStarted(kStartMs))
        return -1;
    const int index = static_cast<int>(m_segments.size());
    const QString host = QStringLiteral("lanh%1").arg(index);
    segment.deviceInterface = QStringLiteral("land%1").arg(index);
    m_segments.push_back(std::move(segment));
    const QString device = m_segments.back().deviceInterface;
    // Until the holder has entered its namespace, a move "into" it would
    // land in this one.
    const std::string ownNamespace = networkNamespaceOf("self");
    for (QDeadlineTimer until(kStartMs); !until.hasExpired();) {
        const std::string holderNamespace = networkNamespaceOf(pidOf(index).toStdString());
        if (!holderNamespace.empty() && holderNamespace != ownNamespace)
            break;
        QThread::msleep(kNamespacePollMs);
    }
    bool moved = false;
    for (QDeadlineTimer until(kStartMs); !moved && !until.hasExpired();) {
        moved
            = run({"ip", "link", "add", host, "type", "veth", "peer", "name", device, "netns", pidOf(index)},
                  true)
            && runIn(index, {"ip", "link", "show", device}, true);
        if (!moved)
            run({"ip", "link", "del", host}, true);
    }
    const bool ok = moved && run({"ip", "addr", "add", hostAddress + kPrefix, "dev", host})
        && run({"ip", "link", "set", host, "up"}) && runIn(index, {"ip", "link", "set", "lo", "up"})
        && runIn(index, {"ip", "addr", "add", deviceAddress + kPrefix, "dev", device})
        && runIn(index, {"ip", "link", "set", device, "up"});
    return ok ? index : -1;
}

bool TestLan::addDeviceAddress(int segment, const QString& address)
{
    return runIn(segment,
        {"ip", "addr", "add", address + kPrefix, "dev",
            m_segments.at(static_cast<std::size_t>(segment)).deviceInterface});
}

QProcess* TestLan::startLanSim(int segment, const QStringList& arguments)
{
    return startProgram(segment, TARN_LANSIM, arguments);
}

QProcess* TestLan::startProgram(int segment, const QString& path, const QStringList& arguments)
{
    auto program = std::make_unique<QProcess>();
    program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program->start("nsenter", QStringList{"-t", pidOf(segment), "-n", "--", path} + arguments);
    for (QDeadlineTimer until(kStartMs); !until.hasExpired();) {
        if (!program->canReadLine() && !program->waitForReadyRead(static_cast<int>(until.remainingTime())))
            break;
        if (program->readLine().contains("\"ready\"")) {
            m_programs.push_back(std::move(program));
            return m_programs.back().get();
        }
    }
    program->kill();
    program->waitForFinished();
    return nullptr;
}

} // namespace tarn::test
