#include "SdkSearchResponder.h"

#include "wire/Frame.h"
#include "wire/Search.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace tarn::devsim {

namespace wire = quendo::wire;

SdkSearchResponder::SdkSearchResponder(Describe describe, Answered answered)
    : m_describe(std::move(describe))
    , m_answered(std::move(answered))
{
}

SdkSearchResponder::~SdkSearchResponder() { stop(); }

bool SdkSearchResponder::start(std::string& error)
{
    m_socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(wire::kSearchPort);
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    if (m_socket < 0 || ::setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0
        || ::bind(m_socket, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
        error = std::string("SDK search socket: ") + std::strerror(errno);
        stop();
        return false;
    }
    m_wake = ::eventfd(0, EFD_CLOEXEC);
    if (m_wake < 0) {
        error = std::string("eventfd: ") + std::strerror(errno);
        stop();
        return false;
    }
    m_thread = std::thread([this] { run(); });
    return true;
}

void SdkSearchResponder::stop()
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

void SdkSearchResponder::run()
{
    std::vector<char> buffer(wire::kMaxSearchDatagram);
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
            answer(buffer.data(), static_cast<std::size_t>(got), &from, fromLength);
    }
}

void SdkSearchResponder::answer(const char* data, std::size_t length, const void* from, unsigned fromLength)
{
    wire::FrameReader reader;
    reader.feed(data, length);
    wire::Message request;
    if (reader.next(request) != wire::FrameReader::Result::Message || request.name != wire::kSearchRequest
        || !request.json[wire::search::kSeq].isInt64())
        return;
    const std::vector<Json::Value> devices = m_describe();
    for (const Json::Value& device : devices) {
        wire::Message reply;
        reply.name = wire::kSearchReply;
        reply.json = device;
        reply.json[wire::search::kSeq] = request.json[wire::search::kSeq];
        const std::string bytes = wire::encode(reply);
        ::sendto(m_socket, bytes.data(), bytes.size(), 0, static_cast<const sockaddr*>(from), fromLength);
    }
    if (m_answered)
        m_answered(devices.size());
}

} // namespace tarn::devsim
