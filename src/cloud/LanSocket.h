#pragma once

// One UDP socket of the LAN protocol, working for one local address.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QUdpSocket>

// A local IPv4 address and the interface that carries it.
struct LanLocalAddress {
    QHostAddress address;
    int interfaceIndex = 0;
};

inline constexpr int kLanMaxAddresses = 21;

// The host's IPv4 addresses, as the system lists them, without 127.0.0.1,
// 0.0.0.0 and repeats; at most kLanMaxAddresses.
QList<LanLocalAddress> lanLocalAddresses();

// The socket is bound to the protocol's port on every local address and
// shared with the other sockets on that port, so that each receives every
// broadcast answer. It sends through its own address's interface: a
// broadcast from a socket bound to every address would otherwise leave only
// by the default route, and not at all without one. Used by one thread.
class LanSocket {
public:
    explicit LanSocket(LanLocalAddress local);

    bool bind();
    // One broadcast to the protocol's port through the local interface.
    bool sendBroadcast(const QByteArray& message);
    // Waits until a datagram is waiting or `until` expires; true when one is.
    bool waitForDatagram(QDeadlineTimer until);
    // Drops every datagram waiting now: what came before a request is no answer to it.
    void discardWaiting();
    // The next waiting datagram; false when none is waiting or it could not be read.
    bool takeDatagram(QByteArray& data, QHostAddress& sender);
    QString errorText() const { return m_socket.errorString(); }

private:
    LanLocalAddress m_local;
    QUdpSocket m_socket;
};
