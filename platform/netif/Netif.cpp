#include "Netif.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <cstring>

namespace netif {

PacketMessage::PacketMessage(sockaddr_in& peer, void* data, std::size_t length)
    : part{data, length}
{
    header.msg_name = &peer;
    header.msg_namelen = sizeof peer;
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    header.msg_control = control.data();
    header.msg_controllen = control.size();
}

std::vector<Ipv4Interface> ipv4Interfaces()
{
    std::vector<Ipv4Interface> interfaces;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return interfaces;
    for (ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
        if (it->ifa_addr == nullptr || it->ifa_addr->sa_family != AF_INET || (it->ifa_flags & IFF_UP) == 0
            || (it->ifa_flags & IFF_LOOPBACK) != 0)
            continue;
        // The system lists an interface once per address; its first stands for it.
        const unsigned index = ::if_nametoindex(it->ifa_name);
        if (std::any_of(interfaces.begin(), interfaces.end(),
                [index](const Ipv4Interface& seen) { return seen.index == index; }))
            continue;
        interfaces.push_back({index, reinterpret_cast<const sockaddr_in*>(it->ifa_addr)->sin_addr});
    }
    ::freeifaddrs(list);
    return interfaces;
}

int broadcastThroughEach(int fd, std::uint16_t port, const void* data, std::size_t length)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    int sent = 0;
    for (const Ipv4Interface& interface : ipv4Interfaces()) {
        // sendmsg only reads the payload; iovec has no const form.
        PacketMessage message(to, const_cast<void*>(data), length);
        cmsghdr* header = CMSG_FIRSTHDR(&message.header);
        header->cmsg_level = IPPROTO_IP;
        header->cmsg_type = IP_PKTINFO;
        header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        in_pktinfo info{};
        info.ipi_ifindex = static_cast<int>(interface.index);
        info.ipi_spec_dst = interface.address;
        std::memcpy(CMSG_DATA(header), &info, sizeof info);
        if (::sendmsg(fd, &message.header, 0) == static_cast<ssize_t>(length))
            ++sent;
    }
    return sent;
}

} // namespace netif
