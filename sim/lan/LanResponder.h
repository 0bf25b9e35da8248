#pragma once

// A simulated device's side of the LAN protocol: answers the search with its
// description and the change after checking the password hash, by broadcast
// through each of the machine's IPv4 interfaces (of several sockets that
// share the port, only one would get a unicast). One thread waits on the
// socket; nothing here polls.

#include "DatagramThread.h"
#include "LanDevice.h"

#include <functional>
#include <mutex>
#include <string>

namespace tarn::lansim {

// Sends `datagram` to the protocol's port by broadcast through each IPv4
// interface of the machine that is up, from `socket` (bound, broadcast on).
void broadcastDatagram(int socket, const std::string& datagram);

// Opens a UDP socket on the protocol's port of every address, shared with
// other sockets on the port, broadcast on; -1 with the reason in `error`.
int openLanSocket(std::string& error);

class LanResponder {
public:
    // Called on the responder's thread when a change was taken, before the
    // answer goes out: the device now serves at `address` and `port` when
    // the machine has that address. Returns whether it listens there.
    using MoveService = std::function<bool(const std::string& address, int port)>;
    // One JSON line without its line end per event: "ready", "search",
    // "change" (with "result" and "listening").
    using EventSink = std::function<void(const std::string& line)>;

    LanResponder(LanDeviceDescription device, MoveService moveService, EventSink events);
    ~LanResponder();
    LanResponder(const LanResponder&) = delete;
    LanResponder& operator=(const LanResponder&) = delete;

    // Binds the protocol's port and starts the thread; false with the reason.
    bool start(std::string& error);
    void stop();

    LanDeviceDescription device() const;

private:
    void handle(const std::string& datagram);
    void emit(const std::string& event, const std::string& extra = {});

    mutable std::mutex m_mutex;
    LanDeviceDescription m_device;
    MoveService m_moveService;
    EventSink m_events;
    DatagramThread m_receiver;
};

} // namespace tarn::lansim
