#pragma once

// One thread that waits on a UDP socket and hands each datagram to a
// handler; stop() wakes it through an event descriptor at once, so nothing
// polls. Shared by the simulated devices' answers to both LAN searches.

#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace tarn::lansim {

// A UDP socket on `port` of every address, shared with other sockets on the
// port, broadcast on; -1 with the reason in `error`.
int openSharedPort(std::uint16_t port, std::string& error);

class DatagramThread {
public:
    // Called on the thread for every datagram with where it came from.
    using Handler = std::function<void(const char* data, std::size_t length, const sockaddr_in& from)>;

    DatagramThread() = default;
    ~DatagramThread();
    DatagramThread(const DatagramThread&) = delete;
    DatagramThread& operator=(const DatagramThread&) = delete;

    // Takes `socket` (closed by stop(), also on failure) and starts the
    // thread; false with the reason. Datagrams longer than `maxLength` are cut.
    bool start(int socket, std::size_t maxLength, Handler handler, std::string& error);
    // Ends and joins the thread and closes the socket; any thread but this one.
    void stop();

    int socket() const { return m_socket; }

private:
    void run(std::size_t maxLength);

    Handler m_handler;
    int m_socket = -1;
    int m_wake = -1;
    std::thread m_thread;
};

} // namespace tarn::lansim
