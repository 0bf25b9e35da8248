/*
 * Times the plain work that the file figures are divided by: an ffmpeg stream copy, a sync, and a
 * copy through a loop-back socket. The socket copy runs its sender on a second thread while the
 * calling thread receives and writes, so the CPU of the two sides can be told apart. A step that
 * fails gives an empty result, never a partial time.
 */
#include "FileBaselines.h"

#include "Clips.h"
#include "FigureSupport.h"

#include <QFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <ctime>
#include <thread>

namespace tarn::bench {
namespace {

constexpr int kToolLimitMs = 20 * 60 * 1000;
constexpr std::size_t kPieceBytes = 64u << 10;

// A socket descriptor closed with its owner.
struct Socket {
    int fd = -1;
    explicit Socket(int descriptor)
        : fd(descriptor)
    {
    }
    ~Socket()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // A copy would close the same descriptor twice, perhaps after the number had been given to
    // another file.
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
};

// Counts the calling thread alone, so both readings of a difference must be taken on the same
// thread.
double threadCpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Sends the file's bytes through `fd`, then ends the sending side.
bool sendFile(const QString& source, int fd)
{
    QFile file(source);
    bool sent = file.open(QIODevice::ReadOnly);
    std::array<char, kPieceBytes> piece;
    // The shutdown after this loop runs even when the file did not open or a send failed: the
    // receiver reads until the stream ends and would otherwise wait on.
    for (qint64 n = sent ? file.read(piece.data(), piece.size()) : 0; sent && n > 0;
         n = file.read(piece.data(), piece.size()))
        sent = writeAll(fd, piece.data(), static_cast<std::size_t>(n));
    ::shutdown(fd, SHUT_WR);
    return sent;
}

} // namespace

std::optional<double> ffmpegCopySeconds(const QString& source, const QString& target)
{
    const auto since = Clock::now();
    // A raw H.264 file is read at the frame rate given here, before -i. The time includes starting
    // the ffmpeg process.
    if (!runTool("ffmpeg",
            {"-y", "-v", "error", "-f", "h264", "-framerate", QString::number(kClipFrameRate), "-i", source,
                "-c", "copy", "-f", "avi", target},
            kToolLimitMs))
        return std::nullopt;
    return seconds(Clock::now() - since);
}

std::optional<double> syncSeconds(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto since = Clock::now();
    // A read-only descriptor is enough: fsync writes out the file's cached data whichever process
    // wrote it.
    if (::fsync(file.handle()) != 0)
        return std::nullopt;
    return seconds(Clock::now() - since);
}

std::optional<CopyCost> loopbackCopy(const QString& source, const QString& target, bool durable)
{
    const Socket listener(::socket(AF_INET, SOCK_STREAM, 0));
    // The port stays 0, so the kernel picks a free one at bind; getsockname then puts it into
    // address for the connect below.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    QFile out(target);
    if (listener.fd < 0
        || ::bind(listener.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener.fd, 1) != 0
        || ::getsockname(listener.fd, reinterpret_cast<sockaddr*>(&address), &length) != 0
        || !out.open(QIODevice::WriteOnly))
        return std::nullopt;
    // The connection is made before the timing: a listening socket takes it
    // before it is accepted.
    const Socket outgoing(::socket(AF_INET, SOCK_STREAM, 0));
    if (outgoing.fd < 0
        || ::connect(outgoing.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return std::nullopt;
    const Socket in(::accept(listener.fd, nullptr, nullptr));
    const auto since = Clock::now();
    const double cpuBefore = threadCpuSeconds();
    bool sent = false;
    std::thread sender([&] { sent = sendFile(source, outgoing.fd); });
    std::array<char, kPieceBytes> piece;
    bool written = in.fd >= 0;
    // Reading goes on after a failed write, without writing more, so that the sender is not left
    // blocked on a full socket.
    for (ssize_t n = written ? ::recv(in.fd, piece.data(), piece.size(), 0) : 0; n > 0;
         n = ::recv(in.fd, piece.data(), piece.size(), 0))
        written = written && out.write(piece.data(), n) == n;
    // flush hands QFile's own buffer to the kernel first; fsync alone would miss those bytes.
    written = written && out.flush() && (!durable || ::fsync(out.handle()) == 0);
    out.close();
    const double cpu = threadCpuSeconds() - cpuBefore;
    // sent is written by the sender thread and may be read only after this join.
    sender.join();
    if (!sent || !written)
        return std::nullopt;
    return CopyCost{seconds(Clock::now() - since), cpu};
}

} // namespace tarn::bench
