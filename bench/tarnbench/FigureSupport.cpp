/*
 * Reads the process's CPU time and resident memory from the kernel, reduces samples to a
 * percentile, and brings up one simulated camera with a library logged in to it. A failed start is
 * told on standard error, while a memory reading that fails is just 0.
 */
#include "FigureSupport.h"

#include "Figures.h"

#include <QFile>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

namespace tarn::bench {

std::optional<double> failed(const char* why)
{
    std::fprintf(stderr, "tarn-bench: %s\n", why);
    return std::nullopt;
}

QStringList deviceArguments(int count, const QStringList& extra)
{
    return QStringList{"--listen", QStringLiteral("127.0.0.1:%1").arg(kFirstPort), "--count",
               QString::number(count), "--password", kDevicePassword}
    + extra;
}

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// RUSAGE_SELF sums the threads of this process and leaves out child processes, so a simulated
// device running in its own process adds nothing.
double cpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto toSeconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
}

double cpuShareOver(std::chrono::seconds span)
{
    const double before = cpuSeconds();
    const auto since = Clock::now();
    std::this_thread::sleep_for(span);
    // Divides by the time that really passed, as a sleep may outlast its span. The share can
    // exceed 1: 30 s of CPU over 20 s is 1.5 cores.
    return (cpuSeconds() - before) / seconds(Clock::now() - since);
}

double residentKiB(long long pid)
{
    QFile status(pid > 0 ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank, counted from 1: 0.99 of 50 values is 49.5, rounded up to 50, so index 49. The
    // clamp keeps a share of 0 on the first value.
    const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

bool OnlineCamera::start(const char* figure, const QStringList& extra)
{
    if (!device.start(deviceArguments(1, extra))) {
        std::fprintf(stderr, "tarn-bench: %s: the simulated device did not start\n", figure);
        return false;
    }
    library = std::make_unique<Library>(host);
    id = library->start() ? library->addOnline(kFirstPort) : 0;
    if (id <= 0)
        std::fprintf(stderr, "tarn-bench: %s: the device did not log in\n", figure);
    return id > 0;
}

} // namespace tarn::bench
