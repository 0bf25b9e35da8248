#include "Global/Ping.h"

#include <QProcess>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

namespace {

const QString kPingProgram = QStringLiteral("ping");
constexpr int kToolOverrunMs = 15'000;
constexpr double kMillisecondsPerSecond = 1000.0;
constexpr int kFractionDigits = 3; // the wait is given to the millisecond

int runProcess(const QString& program, const QStringList& arguments, int limitMs)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted())
        return -1;
    if (!process.waitForFinished(limitMs)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

std::atomic<tarn::ProcessRunner> g_runner{&runProcess};

} // namespace

bool Ping(const char* host, int waitMs)
{
    if (host == nullptr || *host == '\0')
        return false;
    const int wait = std::max(waitMs, 1);
    // The Linux tool takes its reply wait in seconds and accepts a fraction.
    // "--" keeps a host that starts with '-' from being read as an option.
    const QStringList arguments{QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-W"),
        QString::number(wait / kMillisecondsPerSecond, 'f', kFractionDigits), QStringLiteral("--"),
        QString::fromLocal8Bit(host)};
    const tarn::ProcessRunner run = g_runner.load(std::memory_order_acquire);
    return run(kPingProgram, arguments, wait + kToolOverrunMs) == 0;
}

unsigned short cal_chksum(unsigned short* data, int length)
{
    constexpr unsigned kWordBits = 16;
    constexpr std::uint64_t kLowWord = 0xFFFF;
    std::uint64_t sum = 0; // wide enough that no carry is lost over any int length
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    int left = (data == nullptr) ? 0 : length;
    for (; left > 1; left -= 2, bytes += 2) {
        unsigned short word = 0;
        std::memcpy(&word, bytes, sizeof word); // in memory order; the buffer may be unaligned
        sum += word;
    }
    if (left == 1)
        sum += *bytes;
    while ((sum >> kWordBits) != 0)
        sum = (sum >> kWordBits) + (sum & kLowWord);
    return static_cast<unsigned short>(~sum & kLowWord);
}

namespace tarn {

ProcessRunner setPingRunner(ProcessRunner runner)
{
    return g_runner.exchange(runner != nullptr ? runner : &runProcess, std::memory_order_acq_rel);
}

} // namespace tarn
