#pragma once

#include <QByteArray>

#include <optional>

namespace tarn::connection {

// Whether the text is a dotted IPv4 address.
bool isDottedIPv4(const QByteArray& text);

// The text itself when it is a dotted IPv4 address, else the first IPv4
// address the host name resolves to, in dotted form; nothing when it does not
// resolve. Blocks for the resolution.
std::optional<QByteArray> dottedAddress(const QByteArray& hostOrAddress);

} // namespace tarn::connection
