/*
 * Binds and listens in the constructor before starting one worker thread, so a client can connect
 * as soon as the object exists. The worker polls, accepts and sends without reading what the
 * client says. The destructor raises the atomic stop flag, joins the worker and only then closes
 * the listening socket, which the worker uses until it ends.
 */
#pragma once

// A TCP server on loop-back that answers every connection with fixed bytes
// (or nothing) and then closes it at once or holds it open until destroyed:
// a peer that does not speak the device protocol.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace tarn::test {

class RawPeer {
public:
    explicit RawPeer(std::string bytes, bool closeAtOnce = false)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listen, 4);
        // The address was bound with port 0, so the system picked a free port, and getsockname
        // tells which.
        socklen_t length = sizeof address;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this, bytes = std::move(bytes), closeAtOnce] { serve(bytes, closeAtOnce); });
    }
    ~RawPeer()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    int port() const { return m_port; }

private:
    // Bounds how long an idle worker takes to notice the stop flag, and so how long the destructor
    // waits.
    static constexpr int kPollMs = 20;

    void serve(const std::string& bytes, bool closeAtOnce)
    {
        std::vector<int> held;
        while (!m_stop) {
            pollfd ready{m_listen, POLLIN, 0};
            if (::poll(&ready, 1, kPollMs) <= 0)
                continue;
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0)
                break;
            // MSG_NOSIGNAL keeps a client that has already gone from ending the test process with
            // SIGPIPE.
            if (!bytes.empty())
                ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (closeAtOnce)
                ::close(fd);
            else
                held.push_back(fd);
        }
        for (const int fd : held)
            ::close(fd);
    }

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace tarn::test
