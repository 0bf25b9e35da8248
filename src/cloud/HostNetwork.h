#pragma once

// The host's own MAC and IPv4 address, as the address proposal and the
// address changes without login name them.

#include <QList>
#include <QNetworkInterface>
#include <QString>

// The MAC named when the host's interfaces yield none.
inline constexpr const char* kFallbackHostMac = "00:00:00:00:00:00";

struct HostMac {
    // Whether an interface that is up, running and loop-back exists; the
    // address proposal answers -1 without one.
    bool loopbackFound = false;
    QString mac; // never empty: the fallback when nothing better is found
};

// From the first interface that is up, running and loop-back, the first
// non-empty hardware address of its address entries; else the hardware
// address of the first interface that is not loop-back; else the fallback.
// An all-zero hardware address (the loop-back's on Linux) counts as empty,
// or it would always be taken. `interfaces` is the system's list.
HostMac hostMacOf(const QList<QNetworkInterface>& interfaces);
HostMac hostMac();

// The first address of the host that is IPv4, not 127.0.0.1 and not 0.0.0.0,
// as text; "127.0.0.1" when there is none.
QString hostIpv4Address();
