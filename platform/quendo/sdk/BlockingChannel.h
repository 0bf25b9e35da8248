#pragma once

// Frames over a socket on the caller's thread, before a link is handed to the
// event loop: connecting, the login handshake and questions to the P2P
// server. Every wait ends at its deadline or when the SDK is cleaned up.

#include "wire/Frame.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace quendo::sdk {

class BlockingChannel {
public:
    using Clock = std::chrono::steady_clock;

    // cancelFd: a descriptor that becomes readable when every wait must end.
    explicit BlockingChannel(int cancelFd)
        : m_cancelFd(cancelFd)
    {
    }
    ~BlockingChannel();
    BlockingChannel(const BlockingChannel&) = delete;
    BlockingChannel& operator=(const BlockingChannel&) = delete;

    // A KOSTRA_ERR_* code: 0 when connected to the dotted IPv4 address.
    int connect(const std::string& address, int port, std::chrono::milliseconds wait);
    // Sends a request and waits for the reply with its sequence number; 0 or a
    // KOSTRA_ERR_* code of the exchange (the reply's own "ret" is the caller's).
    int exchange(
        const std::string& name, Json::Value request, wire::Message& reply, Clock::time_point deadline);

    // Hands the socket and the bytes read past the last reply to the caller.
    int releaseFd();
    wire::FrameReader takeReader() { return std::move(m_reader); }

private:
    int send(const wire::Message& message, Clock::time_point deadline);
    int receive(wire::Message& out, Clock::time_point deadline);
    // 0 when the socket is ready for `events`, else a KOSTRA_ERR_* code.
    int waitFor(short events, Clock::time_point deadline);

    int m_cancelFd;
    int m_fd = -1;
    std::int64_t m_nextSeq = 1;
    wire::FrameReader m_reader;
};

} // namespace quendo::sdk
