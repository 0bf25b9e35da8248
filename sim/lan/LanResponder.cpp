#include "LanResponder.h"

#include "LanProto.h"
#include "Netif.h"

#include <arpa/inet.h>
#include <netinet/in.h>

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
    const int socket = openLanSocket(error);
    if (socket < 0
        || !m_receiver.start(
            socket, LAN_DATAGRAM_MAX + 1,
            [this](const char* data, std::size_t length, const sockaddr_in&) {
                handle(std::string(data, length));
            },
            error))
        return false;
    emit("ready", ",\"address\":" + quoted(device().address));
    return true;
}

void LanResponder::stop() { m_receiver.stop(); }

LanDeviceDescription LanResponder::device() const
{
    std::lock_guard lock(m_mutex);
    return m_device;
}

void LanResponder::handle(const std::string& datagram)
{
    LanHeader header{};
    if (!lan_read_header(reinterpret_cast<const std::uint8_t*>(datagram.data()), datagram.size(), &header))
        return;
    if (header.messageId == LAN_MSG_SEARCH) {
        emit("search");
        broadcastDatagram(m_receiver.socket(), searchAnswer(device()));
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
    broadcastDatagram(m_receiver.socket(), outcome->answer);
    emit("change",
        ",\"result\":" + std::to_string(outcome->result) + ",\"address\":" + quoted(changed.address)
            + ",\"port\":" + std::to_string(changed.tcpPort)
            + ",\"listening\":" + (listening ? "true" : "false"));
}

int openLanSocket(std::string& error) { return openSharedPort(LAN_PORT, error); }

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
