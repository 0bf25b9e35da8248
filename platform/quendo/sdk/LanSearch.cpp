#include "LanSearch.h"

#include "Netif.h"
#include "wire/Frame.h"
#include "wire/Search.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace quendo::sdk {
namespace {

namespace field = wire::search;
using Clock = std::chrono::steady_clock;

constexpr int kMaxPort = 65535;

static_assert(sizeof(KOSTRA_NET_COMMON) == 536);
static_assert(offsetof(KOSTRA_NET_COMMON, Model) == 76 && offsetof(KOSTRA_NET_COMMON, Interface) == 108);
static_assert(
    offsetof(KOSTRA_NET_COMMON, DefaultUser) == 148 && offsetof(KOSTRA_NET_COMMON, ReplyFrom) == 166);
static_assert(offsetof(KOSTRA_NET_COMMON, HttpPort) == 208 && offsetof(KOSTRA_NET_COMMON, MAC) == 241);
static_assert(offsetof(KOSTRA_NET_COMMON, SN) == 273 && offsetof(KOSTRA_NET_COMMON, ChannelNum) == 308);
static_assert(offsetof(KOSTRA_NET_COMMON, Version) == 316 && offsetof(KOSTRA_NET_COMMON, BuildDate) == 444);
static_assert(offsetof(KOSTRA_NET_COMMON, NetConnectState) == 526);

class Socket {
public:
    Socket()
        : m_fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0))
    {
    }
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // Bound to a port of its own on every address, broadcast on, and told
    // which interface each datagram arrives by.
    bool open()
    {
        const int on = 1;
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_addr.s_addr = htonl(INADDR_ANY);
        return m_fd >= 0 && ::setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0
            && ::setsockopt(m_fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on) == 0
            && ::bind(m_fd, reinterpret_cast<const sockaddr*>(&any), sizeof any) == 0;
    }
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// True when the request went out through at least one interface.
bool broadcastRequest(int fd, const std::string& datagram)
{
    return netif::broadcastThroughEach(fd, wire::kSearchPort, datagram.data(), datagram.size()) > 0;
}

enum class Received { Datagram, Dropped, None };

// Takes one waiting datagram; a cut one (larger than any answer) is dropped.
Received receive(int fd, std::vector<char>& buffer, std::size_t& length, AnswerOrigin& origin)
{
    sockaddr_in from{};
    netif::PacketMessage message(from, buffer.data(), buffer.size());
    const ssize_t got = ::recvmsg(fd, &message.header, MSG_DONTWAIT);
    if (got < 0)
        return Received::None;
    if (got == 0 || (message.header.msg_flags & MSG_TRUNC) != 0)
        return Received::Dropped;
    length = static_cast<std::size_t>(got);
    origin = AnswerOrigin{from.sin_addr.s_addr, ntohs(from.sin_port), 0};
    for (cmsghdr* header = CMSG_FIRSTHDR(&message.header); header != nullptr;
         header = CMSG_NXTHDR(&message.header, header))
        if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO) {
            in_pktinfo info{};
            std::memcpy(&info, CMSG_DATA(header), sizeof info);
            origin.interfaceIndex = static_cast<unsigned>(info.ipi_ifindex);
        }
    return Received::Datagram;
}

template <std::size_t N> void putText(char (&field)[N], const std::string& text)
{
    const std::size_t length = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

template <std::size_t N> void putMember(char (&field)[N], const Json::Value& json, const char* key)
{
    putText(field, wire::textMember(json, key, N - 1));
}

void putAddress(std::uint8_t (&field)[4], const Json::Value& json, const char* key)
{
    const std::string text = wire::textMember(json, key, INET_ADDRSTRLEN);
    if (::inet_pton(AF_INET, text.c_str(), field) != 1)
        std::memset(field, 0, sizeof field);
}

// A count or port of the answer: 0 when absent, of another type or outside 0..limit.
std::int32_t boundedMember(const Json::Value& json, const char* key, std::int64_t limit)
{
    const std::int64_t value = wire::intMember(json, key, 0);
    return value >= 0 && value <= limit ? static_cast<std::int32_t>(value) : 0;
}

std::string interfaceName(unsigned index)
{
    std::array<char, IF_NAMESIZE> name{};
    if (index != 0 && ::if_indextoname(index, name.data()) != nullptr)
        return name.data();
    return "if" + std::to_string(index);
}

std::string dotted(std::uint32_t address)
{
    std::array<char, INET_ADDRSTRLEN> text{};
    const in_addr in{address};
    ::inet_ntop(AF_INET, &in, text.data(), text.size());
    return text.data();
}

// One device once: by MAC, else serial, else where it answered from.
std::string deviceKey(const KOSTRA_NET_COMMON& device)
{
    if (device.MAC[0] != '\0')
        return std::string("mac ") + device.MAC;
    if (device.SN[0] != '\0')
        return std::string("sn ") + device.SN;
    return std::string("from ") + device.ReplyFrom;
}

std::uint32_t newSeq()
{
    std::random_device random;
    return random() & 0x7fffffffu;
}

} // namespace

bool readDeviceDescription(const Json::Value& json, KOSTRA_NET_COMMON& out)
{
    KOSTRA_NET_COMMON device{};
    if (!json.isObject())
        return false;
    device.TCPPort = boundedMember(json, field::kPort, kMaxPort);
    if (device.TCPPort == 0)
        return false;
    device.HttpPort = boundedMember(json, field::kHttpPort, kMaxPort);
    device.ChannelNum = boundedMember(json, field::kChannels, std::numeric_limits<std::int32_t>::max());
    device.DeviceType = boundedMember(json, field::kType, std::numeric_limits<std::int32_t>::max());
    putMember(device.HostName, json, field::kName);
    putMember(device.MAC, json, field::kMac);
    putMember(device.SN, json, field::kSerial);
    putMember(device.Model, json, field::kModel);
    putMember(device.Version, json, field::kVersion);
    putAddress(device.HostIP, json, field::kAddress);
    putAddress(device.Submask, json, field::kMask);
    putAddress(device.GateWay, json, field::kGateway);
    out = device;
    return true;
}

bool readSearchAnswer(const char* data, std::size_t length, std::uint32_t seq, const AnswerOrigin& origin,
    KOSTRA_NET_COMMON& out)
{
    wire::FrameReader reader;
    reader.feed(data, length);
    wire::Message message;
    if (reader.next(message) != wire::FrameReader::Result::Message || message.name != wire::kSearchReply
        || wire::intMember(message.json, field::kSeq, -1) != static_cast<std::int64_t>(seq))
        return false;
    KOSTRA_NET_COMMON device{};
    if (!readDeviceDescription(message.json, device))
        return false;
    std::memcpy(device.HostIP, &origin.address, sizeof device.HostIP);
    putText(device.Interface, interfaceName(origin.interfaceIndex));
    putText(device.ReplyFrom, dotted(origin.address) + ":" + std::to_string(origin.port));
    out = device;
    return true;
}

SearchStops::Entry::Entry(SearchStops& stops)
    : m_stops(stops)
    , m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (m_fd < 0)
        return;
    std::lock_guard lock(m_stops.m_mutex);
    m_stops.m_running.insert(m_fd);
}

SearchStops::Entry::~Entry()
{
    if (m_fd < 0)
        return;
    {
        std::lock_guard lock(m_stops.m_mutex);
        m_stops.m_running.erase(m_fd);
    }
    ::close(m_fd);
}

void SearchStops::stopRunning()
{
    const std::uint64_t one = 1;
    std::lock_guard lock(m_mutex);
    for (const int fd : m_running)
        [[maybe_unused]] const ssize_t written = ::write(fd, &one, sizeof one);
}

int searchLan(int cancelFd, int stopFd, int waitMs, const DeviceSink& onDevice)
{
    Socket socket;
    if (!socket.open())
        return KOSTRA_ERR_CONNECT;
    const std::uint32_t seq = newSeq();
    wire::Message request;
    request.name = wire::kSearchRequest;
    request.json[field::kSeq] = static_cast<Json::Int64>(seq);
    if (!broadcastRequest(socket.fd(), wire::encode(request)))
        return KOSTRA_ERR_CONNECT;

    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(waitMs, 0));
    std::vector<char> buffer(wire::kMaxSearchDatagram);
    std::set<std::string> seen;
    int delivered = 0;
    for (auto now = Clock::now(); now < deadline; now = Clock::now()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        std::array<pollfd, 3> fds{{{socket.fd(), POLLIN, 0}, {cancelFd, POLLIN, 0}, {stopFd, POLLIN, 0}}};
        if (::poll(fds.data(), fds.size(), static_cast<int>(left.count())) < 0 && errno != EINTR)
            break;
        if (fds[1].revents != 0 || fds[2].revents != 0)
            break;
        if ((fds[0].revents & POLLIN) == 0)
            continue;
        std::size_t length = 0;
        AnswerOrigin origin;
        for (Received got; (got = receive(socket.fd(), buffer, length, origin)) != Received::None;) {
            KOSTRA_NET_COMMON device{};
            if (got == Received::Datagram && readSearchAnswer(buffer.data(), length, seq, origin, device)
                && seen.insert(deviceKey(device)).second) {
                onDevice(device);
                ++delivered;
            }
        }
    }
    return delivered;
}

} // namespace quendo::sdk
