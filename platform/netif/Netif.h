#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace netif {

struct Ipv4Interface {
    unsigned index; // as if_nametoindex gives it
    in_addr address;
};

// One datagram to or from `peer` for sendmsg or recvmsg, with room for its
// packet information (IP_PKTINFO).
struct PacketMessage {
    PacketMessage(sockaddr_in& peer, void* data, std::size_t length);
    PacketMessage(const PacketMessage&) = delete;
    PacketMessage& operator=(const PacketMessage&) = delete;

    iovec part;
    alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(in_pktinfo))> control{};
    msghdr header{};
};

// The IPv4 interfaces that are up, without the loop-back, in the order the
// system lists them: each once, with its first address, however many it has.
std::vector<Ipv4Interface> ipv4Interfaces();

// Sends one datagram to the broadcast address at `port` through each
// interface in turn: without a default route a broadcast from a wildcard
// socket has no way out otherwise. `fd` is a UDP socket with SO_BROADCAST
// set. An interface with several addresses sends it once. Returns how many
// interfaces took the whole datagram.
int broadcastThroughEach(int fd, std::uint16_t port, const void* data, std::size_t length);

} // namespace netif
