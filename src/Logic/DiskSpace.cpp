#include "Logic/DiskSpace.h"

#include <sys/statvfs.h>

#include <mutex>

namespace tarn::record {

namespace {

constexpr int kBytesToMiB = 20;

std::mutex g_probeMutex;
DiskProbe g_probe;

std::optional<DiskSpace> statDisk(const QString& path)
{
    struct statvfs fs { };
    if (path.isEmpty() || ::statvfs(path.toLocal8Bit().constData(), &fs) != 0)
        return std::nullopt;
    const std::uint64_t block = fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize;
    return DiskSpace{(block * fs.f_blocks) >> kBytesToMiB, (block * fs.f_bavail) >> kBytesToMiB};
}

} // namespace

std::optional<DiskSpace> measureDisk(const QString& path)
{
    DiskProbe probe;
    {
        std::lock_guard lock(g_probeMutex);
        probe = g_probe;
    }
    return probe ? probe(path) : statDisk(path);
}

void setDiskProbe(DiskProbe probe)
{
    std::lock_guard lock(g_probeMutex);
    g_probe = std::move(probe);
}

} // namespace tarn::record
