#include "TestLan.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string>
#include <thread>

namespace tarn::test {
namespace {

constexpr int kStartMs = 10000;
constexpr const char* kPrefix = "/24";
constexpr unsigned long kNamespacePollMs = 5;
constexpr std::size_t kNamespaceNameMax = 64; // "net:[" and an inode number

constexpr std::uint16_t kProbePort = 9; // discard: no test serves on it
constexpr int kProbeSliceMs = 20;

// A UDP socket with broadcast on, bound to `port` on `interface` alone, made
// in the network namespace at `namespacePath` (this one when empty): a socket
// stays in the namespace it was made in. -1 on failure.
int probeSocket(const std::string& namespacePath, const std::string& interface, std::uint16_t port)
{
    int fd = -1;
    std::thread([&] {
        if (!namespacePath.empty()) {
            const int ns = ::open(namespacePath.c_str(), O_RDONLY | O_CLOEXEC);
            const bool entered = ns >= 0 && ::setns(ns, CLONE_NEWNET) == 0;
            if (ns >= 0)
                ::close(ns);
            if (!entered)
                return;
        }
        fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_port = htons(port);
        if (fd >= 0
            && (::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0
                || ::setsockopt(fd, SOL_SOCKET, SO_BINDTODEVICE, interface.c_str(),
                       static_cast<socklen_t>(interface.size()))
                    != 0
                || ::bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0)) {
            ::close(fd);
            fd = -1;
        }
    }).join();
    return fd;
}

std::uint16_t portOf(int fd)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    return ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 ? ntohs(address.sin_port)
                                                                                  : 0;
}

// Broadcasts one datagram from `from` to `port` and tells whether `to` has
// one waiting within a short slice.
bool crosses(int from, int to, std::uint16_t port)
{
    sockaddr_in everyone{};
    everyone.sin_family = AF_INET;
    everyone.sin_port = htons(port);
    everyone.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    const char probe = 'p';
    ::sendto(from, &probe, 1, 0, reinterpret_cast<const sockaddr*>(&everyone), sizeof everyone);
    pollfd waiting{to, POLLIN, 0};
    if (::poll(&waiting, 1, kProbeSliceMs) != 1)
        return false;
    char drained[16];
    while (::recv(to, drained, sizeof drained, MSG_DONTWAIT) > 0) { }
    return true;
}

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
        && runIn(index, {"ip", "link", "set", device, "up"}) && carriesTraffic(index, host);
    return ok ? index : -1;
}

bool TestLan::carriesTraffic(int segment, const QString& hostInterface) const
{
    // A veth link reports up before the kernel carries traffic on it, and
    // until then it drops what it is given while sendto reports success:
    // the segment is ready once a broadcast has crossed it both ways.
    const QString deviceInterface = m_segments.at(static_cast<std::size_t>(segment)).deviceInterface;
    const int host = probeSocket({}, hostInterface.toStdString(), 0);
    const int device
        = probeSocket(namespacePath(segment).toStdString(), deviceInterface.toStdString(), kProbePort);
    bool toDevice = false;
    bool toHost = false;
    for (QDeadlineTimer until(kStartMs); host >= 0 && device >= 0 && !toHost && !until.hasExpired();) {
        toDevice = toDevice || crosses(host, device, kProbePort);
        toHost = toDevice && crosses(device, host, portOf(host));
    }
    for (const int fd : {host, device})
        if (fd >= 0)
            ::close(fd);
    return toHost;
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
