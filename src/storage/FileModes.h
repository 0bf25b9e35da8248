#pragma once

#include <QFileDevice>

namespace tarn::storage {

// Databases and the device list file hold the operator's devices and
// enciphered passwords: readable by their owner only. User folders likewise.
inline constexpr QFileDevice::Permissions kOwnerReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions kOwnerFolder
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

} // namespace tarn::storage
