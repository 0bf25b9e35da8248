#pragma once

// Free and total space of a record disk, in MiB (2^20 bytes), through one
// seam that tests replace.

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace tarn::record {

struct DiskSpace {
    std::uint64_t totalMiB = 0;
    std::uint64_t availableMiB = 0; // what an ordinary user may still write
};

// The space of the file system holding `path`; nothing when it cannot be
// measured (a disk unplugged, a path mistyped).
std::optional<DiskSpace> measureDisk(const QString& path);

using DiskProbe = std::function<std::optional<DiskSpace>(const QString& path)>;
// Replaces the measurement; null restores the file system's own.
void setDiskProbe(DiskProbe probe);

} // namespace tarn::record
