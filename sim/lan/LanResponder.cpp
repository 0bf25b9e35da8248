#include "LanResponder.h"

#include "LanProto.h"
#include "Netif.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

namespace tarn::lansim {
namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

} // namespace

LanResponder::LanResponder(LanDeviceDescription device, MoveService moveService, EventSink events)
    : m_device(std::move(device))
    , m_moveService(std::move(moveService))
    , m_events(std::move(events))
{
}

LanResponder::~LanResponder() { stop(); }

bool LanResponder::start(std::string& error)
{
    if (m_device.address == "0.0.0.0") {
        const std::vector<netif::Ipv4Interface> interfaces = netif::ipv4Interfaces();
        char text[INET_ADDRSTRLEN] = {};
        if (!interfaces.empty()
            && ::inet_ntop(AF_INET, &interfaces.front().address, text, sizeof text) != nullptr)
            m_device.address = text;
    }
    m_socket = openLanSocket(error);
    if (m_socket < 0)
        return false;
    m_wake = ::eventfd(0, EFD_CLOEXEC);
    if (m_wake < 0) {
        error = std::string("eventfd: ") + std::strerror(errno);
        stop();
        return false;
    }
    m_thread = std::thread([this] { run(); });
    emit("ready", ",\"address\":" + quoted(device().address));
    return true;
}

void LanResponder::stop()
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

LanDeviceDescription LanResponder::device() const
{
    std::lock_guard lock(m_mutex);
    return m_device;
}

void LanResponder::run()
{
    std::vector<char> buffer(LAN_DATAGRAM_MAX + 1);
    for (;;) {
        std::array<pollfd, 2> fds{{{m_socket, POLLIN, 0}, {m_wake, POLLIN, 0}}};
        if (::poll(fds.data(), fds.size(), -1) < 0)
            continue;
        if (fds[1].revents != 0)
            return;
        const ssize_t got = ::recv(m_socket, buffer.data(), buffer.size(), 0);
        if (got > 0)
            handle(std::string(buffer.data(), static_cast<std::size_t>(got)));
    }
}

void LanResponder::handle(const std::string& datagram)
{
    LanHeader header{};
    if (!lan_read_header(reinterpret_cast<const std::uint8_t*>(datagram.data()), datagram.size(), &header))
        return;
    if (header.messageId == LAN_MSG_SEARCH) {
        emit("search");
        broadcastDatagram(m_socket, searchAnswer(device()));
        return;
    }
    if (header.messageId != LAN_MSG_CHANGE)
        return;
    const std::string text = datagram.substr(LAN_HEADER_SIZE, header.length);
    std::optional<ChangeOutcome> outcome;
    LanDeviceDescription changed;
    {
        std::lock_guard lock(m_mutex);
        outcome = applyChange(m_device, text);
        changed = m_device;
    }
    if (!outcome)
        return;
    // Serving at the new address before answering, so that a caller may log
    // in there as soon as it has the answer.
    const bool listening
        = outcome->settingsTaken && m_moveService && m_moveService(changed.address, changed.tcpPort);
    broadcastDatagram(m_socket, outcome->answer);
    emit("change",
        ",\"result\":" + std::to_string(outcome->result) + ",\"address\":" + quoted(changed.address)
            + ",\"port\":" + std::to_string(changed.tcpPort)
            + ",\"listening\":" + (listening ? "true" : "false"));
}

int openLanSocket(std::string& error)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(LAN_PORT);
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    if (fd < 0 || ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0
        || ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0
        || ::bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
        error = std::string("LAN socket: ") + std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

void broadcastDatagram(int socket, const std::string& datagram)
{
    netif::broadcastThroughEach(socket, LAN_PORT, datagram.data(), datagram.size());
}

void LanResponder::emit(const std::string& event, const std::string& extra)
{
    if (m_events)
        m_events("{\"event\":" + quoted(event) + extra + "}");
}

} // namespace tarn::lansim
