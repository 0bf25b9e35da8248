#include "cloud/LanSocket.h"

#include "Global/Log.h"
#include "LanProto.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>

#include <algorithm>

namespace {

// Room for a burst of answers while the thread reads.
constexpr int kReceiveBufferBytes = 1 << 20;

} // namespace

QList<LanLocalAddress> lanLocalAddresses()
{
    QList<LanLocalAddress> addresses;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            const QHostAddress& ip = entry.ip();
            if (ip.protocol() != QAbstractSocket::IPv4Protocol || ip == QHostAddress(QHostAddress::LocalHost)
                || ip.toIPv4Address() == 0)
                continue;
            const bool known = std::any_of(addresses.begin(), addresses.end(),
                [&](const LanLocalAddress& seen) { return seen.address == ip; });
            if (known || addresses.size() >= kLanMaxAddresses)
                continue;
            qCDebug(lcNet) << "init Net Card  IP " << ip.toString();
            addresses.append({ip, interface.index()});
        }
    }
    return addresses;
}

LanSocket::LanSocket(LanLocalAddress local)
    : m_local(std::move(local))
{
}

bool LanSocket::bind()
{
    if (!m_socket.bind(
            QHostAddress::AnyIPv4, LAN_PORT, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint))
        return false;
    m_socket.setSocketOption(QAbstractSocket::MulticastTtlOption, 1);
    m_socket.setSocketOption(QAbstractSocket::MulticastLoopbackOption, 0);
    m_socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kReceiveBufferBytes);
    return true;
}

bool LanSocket::sendBroadcast(const QByteArray& message)
{
    QNetworkDatagram datagram(message, QHostAddress::Broadcast, LAN_PORT);
    datagram.setInterfaceIndex(static_cast<uint>(m_local.interfaceIndex));
    datagram.setSender(m_local.address);
    return m_socket.writeDatagram(datagram) == message.size();
}

bool LanSocket::waitForDatagram(QDeadlineTimer until)
{
    if (m_socket.hasPendingDatagrams())
        return true;
    const qint64 remaining = until.remainingTime();
    if (remaining <= 0)
        return false;
    return m_socket.waitForReadyRead(static_cast<int>(remaining)) || m_socket.hasPendingDatagrams();
}

void LanSocket::discardWaiting()
{
    while (m_socket.hasPendingDatagrams())
        if (m_socket.readDatagram(nullptr, 0) < 0)
            break;
}

bool LanSocket::takeDatagram(QByteArray& data, QHostAddress& sender)
{
    if (!m_socket.hasPendingDatagrams())
        return false;
    const qint64 size = m_socket.pendingDatagramSize();
    data.resize(static_cast<int>(std::clamp<qint64>(size, 0, LAN_DATAGRAM_MAX)));
    const qint64 got = m_socket.readDatagram(data.data(), data.size(), &sender);
    if (got <= 0) {
        qCDebug(lcNet) << "Recv Error " << got;
        data.clear();
        return got == 0; // an empty datagram is read and skipped
    }
    data.resize(static_cast<int>(got));
    qCDebug(lcNet) << "ReadData " << got << " Sender " << sender.toString();
    return true;
}
