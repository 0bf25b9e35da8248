#include "DatagramThread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <system_error>
#include <vector>

namespace tarn::lansim {

int openSharedPort(std::uint16_t port, std::string& error)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(port);
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    if (fd < 0 || ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0
        || ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0
        || ::bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
        error = "UDP port " + std::to_string(port) + ": " + std::generic_category().message(errno);
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

DatagramThread::~DatagramThread() { stop(); }

bool DatagramThread::start(int socket, std::size_t maxLength, Handler handler, std::string& error)
{
    m_socket = socket;
    m_wake = ::eventfd(0, EFD_CLOEXEC);
    if (m_wake < 0) {
        error = std::string("eventfd: ") + std::generic_category().message(errno);
        stop();
        return false;
    }
    m_handler = std::move(handler);
    m_thread = std::thread([this, maxLength] { run(maxLength); });
    return true;
}

void DatagramThread::stop()
{
    if (m_thread.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
        m_thread.join();
    }
    for (int* fd : {&m_socket, &m_wake}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

void DatagramThread::run(std::size_t maxLength)
{
    std::vector<char> buffer(maxLength);
    for (;;) {
        std::array<pollfd, 2> fds{{{m_socket, POLLIN, 0}, {m_wake, POLLIN, 0}}};
        if (::poll(fds.data(), fds.size(), -1) < 0)
            continue;
        if (fds[1].revents != 0)
            return;
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t got = ::recvfrom(
            m_socket, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (got > 0)
            m_handler(buffer.data(), static_cast<std::size_t>(got), from);
    }
}

} // namespace tarn::lansim
