/*
 * Accepts dotted IPv4 text as it is and looks up other non-empty text as a host name.
 */
#include "connection/HostAddress.h"

#include <QHostAddress>
#include <QHostInfo>

namespace tarn::connection {

bool isDottedIPv4(const QByteArray& text)
{
    // The dots are counted as well, so an address written with fewer parts does not pass.
    QHostAddress address;
    return address.setAddress(QString::fromLatin1(text))
        && address.protocol() == QAbstractSocket::IPv4Protocol && text.count('.') == 3;
}

std::optional<QByteArray> dottedAddress(const QByteArray& hostOrAddress)
{
    if (isDottedIPv4(hostOrAddress))
        return hostOrAddress;
    if (hostOrAddress.isEmpty())
        return std::nullopt;
    const QHostInfo info = QHostInfo::fromName(QString::fromLatin1(hostOrAddress));
    // A failed lookup lists no addresses and ends in nothing.
    for (const QHostAddress& address : info.addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address.toString().toLatin1();
    }
    return std::nullopt;
}

} // namespace tarn::connection
