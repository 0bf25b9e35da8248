#include "Logic/LanSweep.h"

#include "Global/Ping.h"
#include "connection/LanActivity.h"

#include <cstdio>

namespace tarn::logic {
namespace {

constexpr int kPingWaitMs = 1000;

} // namespace

Ipv4Numbers ipv4Numbers(const QString& dotted)
{
    Ipv4Numbers numbers{};
    const QByteArray text = dotted.toLatin1();
    std::sscanf(text.constData(), "%d.%d.%d.%d", &numbers[0], &numbers[1], &numbers[2], &numbers[3]);
    return numbers;
}

QString addressIn(const Ipv4Numbers& subnet, int last)
{
    return QStringLiteral("%1.%2.%3.%4").arg(subnet[0]).arg(subnet[1]).arg(subnet[2]).arg(last);
}

bool isSilent(const QString& address) { return !Ping(address.toLatin1().constData(), kPingWaitMs); }

std::optional<int> firstFreeOctet(const Ipv4Numbers& subnet, int first, int last, int skip,
    const std::function<bool(const QString&)>& isFree, const std::function<bool()>& stopped)
{
    for (int octet = first; octet <= last; ++octet) {
        if (LanActivity::closing() || stopped())
            return std::nullopt;
        if (octet != skip && isFree(addressIn(subnet, octet)))
            return octet;
    }
    return std::nullopt;
}

} // namespace tarn::logic
