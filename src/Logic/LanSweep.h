#pragma once

// Sweeps of the host's /24 subnet for an address that nothing answers on:
// the candidates are pinged one at a time, up to 1000 ms each, so a full
// subnet costs minutes. A sweep stops before its next candidate when the
// library shuts down or its owner stops.

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace tarn::logic {

// The four numbers of a dotted address ("%d.%d.%d.%d"); those not read are 0.
using Ipv4Numbers = std::array<int, 4>;
Ipv4Numbers ipv4Numbers(const QString& dotted);

// "a.b.c.<last>" of `subnet`.
QString addressIn(const Ipv4Numbers& subnet, int last);

// Whether nothing answers a ping of `address` within 1000 ms.
bool isSilent(const QString& address);

// The first last octet from `first` to `last`, leaving out `skip`, whose
// address `isFree` accepts; nothing when none is, or when the sweep was
// stopped by shutdown or by `stopped`.
std::optional<int> firstFreeOctet(const Ipv4Numbers& subnet, int first, int last, int skip,
    const std::function<bool(const QString&)>& isFree, const std::function<bool()>& stopped);

} // namespace tarn::logic
