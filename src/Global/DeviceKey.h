#pragma once

#include <QByteArray>

#include <optional>

namespace tarn {

// The cloud key of a device, "<cloud serial>_<MAC>", split at its first
// underscore. Each part holds 1 to 31 characters; anything else is no key.
struct DeviceKey {
    QByteArray serial;
    QByteArray mac;
};

// Each part fits a 32-byte field with its terminator; a cut serial or MAC
// would name another device.
inline constexpr int kDeviceKeyPartMax = 31;

inline std::optional<DeviceKey> splitDeviceKey(const char* key)
{
    constexpr int kPartMax = kDeviceKeyPartMax;
    if (!key)
        return std::nullopt;
    const QByteArray text(key);
    const int split = text.indexOf('_');
    if (split < 1 || split == text.size() - 1)
        return std::nullopt;
    DeviceKey parts{text.left(split), text.mid(split + 1)};
    if (parts.serial.size() > kPartMax || parts.mac.size() > kPartMax)
        return std::nullopt;
    return parts;
}

} // namespace tarn
