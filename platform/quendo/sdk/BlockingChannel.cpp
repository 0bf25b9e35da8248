#include "BlockingChannel.h"

#include "JsonRead.h"

#include "kostra.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace quendo::sdk {

BlockingChannel::~BlockingChannel()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int BlockingChannel::releaseFd()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

int BlockingChannel::waitFor(short events, Clock::time_point deadline)
{
    for (;;) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return KOSTRA_ERR_NO_ANSWER;
        std::array<pollfd, 2> fds{{{m_fd, events, 0}, {m_cancelFd, POLLIN, 0}}};
        const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return KOSTRA_ERR_CONNECT;
        if (fds[1].revents != 0)
            return KOSTRA_ERR_NOT_INITIALIZED;
        if (fds[0].revents != 0)
            return KOSTRA_OK;
    }
}

int BlockingChannel::connect(const std::string& address, int port, std::chrono::milliseconds wait)
{
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<std::uint16_t>(port));
    if (port <= 0 || port > 65535 || ::inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1)
        return KOSTRA_ERR_BAD_ARGUMENT;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_fd < 0)
        return KOSTRA_ERR_CONNECT;
    const int on = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0)
        return KOSTRA_OK;
    if (errno != EINPROGRESS)
        return KOSTRA_ERR_CONNECT;
    const int waited = waitFor(POLLOUT, Clock::now() + wait);
    if (waited == KOSTRA_ERR_NO_ANSWER)
        return KOSTRA_ERR_CONNECT;
    if (waited != KOSTRA_OK)
        return waited;
    int error = 0;
    socklen_t length = sizeof error;
    ::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &length);
    return error == 0 ? KOSTRA_OK : KOSTRA_ERR_CONNECT;
}

int BlockingChannel::send(const wire::Message& message, Clock::time_point deadline)
{
    const std::string bytes = wire::encode(message);
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            if (const int waited = waitFor(POLLOUT, deadline); waited != KOSTRA_OK)
                return waited;
            continue;
        }
        return KOSTRA_ERR_CONNECT;
    }
    return KOSTRA_OK;
}

int BlockingChannel::receive(wire::Message& out, Clock::time_point deadline)
{
    std::array<char, 16 * 1024> chunk;
    for (;;) {
        switch (m_reader.next(out)) {
        case wire::FrameReader::Result::Message:
            return KOSTRA_OK;
        case wire::FrameReader::Result::Error:
            return KOSTRA_ERR_PROTOCOL;
        case wire::FrameReader::Result::NeedMore:
            break;
        }
        if (const int waited = waitFor(POLLIN, deadline); waited != KOSTRA_OK)
            return waited;
        const ssize_t got = ::recv(m_fd, chunk.data(), chunk.size(), MSG_DONTWAIT);
        if (got > 0)
            m_reader.feed(chunk.data(), static_cast<std::size_t>(got));
        else if (got == 0 || (errno != EAGAIN && errno != EINTR))
            return KOSTRA_ERR_CONNECT;
    }
}

int BlockingChannel::exchange(
    const std::string& name, Json::Value request, wire::Message& reply, Clock::time_point deadline)
{
    const std::int64_t seq = m_nextSeq++;
    request["seq"] = static_cast<Json::Int64>(seq);
    if (const int sent = send({name, std::move(request), {}}, deadline); sent != KOSTRA_OK)
        return sent;
    // Before the login the device sends nothing unasked; anything other than
    // this reply is a peer that does not speak the protocol.
    if (const int got = receive(reply, deadline); got != KOSTRA_OK)
        return got;
    if (reply.name != "reply" || wire::intMember(reply.json, "seq") != seq
        || !tarn::json::intMember(reply.json, "ret"))
        return KOSTRA_ERR_PROTOCOL;
    return KOSTRA_OK;
}

} // namespace quendo::sdk
