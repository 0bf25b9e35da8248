#include "cloud/HostNetwork.h"

#include "Global/Log.h"

#include <QHostAddress>

namespace {

bool isEmptyHardwareAddress(const QString& mac)
{
    for (const QChar c : mac) {
        if (c != QLatin1Char('0') && c != QLatin1Char(':'))
            return false;
    }
    return true;
}

QString loggedHardwareAddress(const QNetworkInterface& interface, int entry)
{
    const QString mac = interface.hardwareAddress();
    qCDebug(lcNet) << "***********get hardwareAddress*****mac = " << mac << " j = " << entry;
    return isEmptyHardwareAddress(mac) ? QString() : mac;
}

} // namespace

HostMac hostMacOf(const QList<QNetworkInterface>& interfaces)
{
    constexpr QNetworkInterface::InterfaceFlags kLoopbackUp
        = QNetworkInterface::IsUp | QNetworkInterface::IsRunning | QNetworkInterface::IsLoopBack;
    HostMac result;
    for (const QNetworkInterface& interface : interfaces) {
        if ((interface.flags() & kLoopbackUp) != kLoopbackUp)
            continue;
        result.loopbackFound = true;
        for (int entry = 0; entry < interface.addressEntries().size() && result.mac.isEmpty(); ++entry)
            result.mac = loggedHardwareAddress(interface, entry);
        break;
    }
    if (result.mac.isEmpty()) {
        for (const QNetworkInterface& interface : interfaces) {
            if (!interface.flags().testFlag(QNetworkInterface::IsLoopBack)) {
                result.mac = loggedHardwareAddress(interface, 0);
                break;
            }
        }
    }
    if (result.mac.isEmpty())
        result.mac = QString::fromLatin1(kFallbackHostMac);
    return result;
}

HostMac hostMac() { return hostMacOf(QNetworkInterface::allInterfaces()); }

QString hostIpv4Address()
{
    const QHostAddress loopback(QHostAddress::LocalHost);
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && address != loopback
            && address.toIPv4Address() != 0) {
            qCDebug(lcNet) << "########strIpAddress  " << address.toString() << "strLocalAddress"
                           << loopback.toString();
            return address.toString();
        }
    }
    return loopback.toString();
}
