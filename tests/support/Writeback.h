#pragma once

// How much of a file the kernel has not yet begun to write to the disk: the
// bytes that still wait for their blocks (delayed allocation), as the file
// system's extent map tells them without syncing the file. Writeback gives
// the bytes their blocks as it starts, so the figure falls to 0 for what has
// been sent on to the disk.

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace tarn::test {

// Nothing when the file cannot be read or its file system keeps no extent
// map (tmpfs): a test of writeback is then skipped.
inline std::optional<std::uint64_t> bytesNotWrittenBack(const QString& path)
{
    constexpr unsigned kExtentsPerCall = 256;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::vector<std::uint8_t> buffer(sizeof(fiemap) + kExtentsPerCall * sizeof(fiemap_extent));
    auto* map = reinterpret_cast<fiemap*>(buffer.data());
    std::uint64_t waiting = 0;
    std::uint64_t from = 0;
    for (bool last = false; !last;) {
        *map = fiemap{};
        map->fm_start = from;
        map->fm_length = FIEMAP_MAX_OFFSET - from;
        map->fm_extent_count = kExtentsPerCall; // no FIEMAP_FLAG_SYNC: the file as it is
        if (::ioctl(fd, FS_IOC_FIEMAP, map) != 0) {
            ::close(fd);
            return std::nullopt;
        }
        last = map->fm_mapped_extents == 0;
        for (unsigned i = 0; i < map->fm_mapped_extents; ++i) {
            const fiemap_extent& extent = map->fm_extents[i];
            if (extent.fe_flags & FIEMAP_EXTENT_DELALLOC)
                waiting += extent.fe_length;
            from = extent.fe_logical + extent.fe_length;
            last = last || (extent.fe_flags & FIEMAP_EXTENT_LAST);
        }
    }
    ::close(fd);
    return waiting;
}

} // namespace tarn::test
