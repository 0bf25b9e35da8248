#include "WriteBehind.h"

#include <fcntl.h>

namespace tarn::writebehind {
namespace {

// sync_file_range() reads a length of 0 as "to the end of the file", so an
// empty range is left out rather than passed on.
bool syncRange(int fd, std::uint64_t from, std::uint64_t to, unsigned flags)
{
    return from >= to
        || ::sync_file_range(fd, static_cast<off_t>(from), static_cast<off_t>(to - from), flags) == 0;
}

} // namespace

bool WriteBehind::grown(int fd, std::uint64_t size)
{
    if (m_failed)
        return false;
    if (size < m_started + kStep)
        return true;
    // The disk writes this step while the writer fills the next; waiting for
    // the one before bounds what is not yet on the disk.
    m_failed = !syncRange(fd, m_started, size, SYNC_FILE_RANGE_WRITE)
        || !syncRange(fd, m_onDisk, m_started,
            SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
    m_onDisk = m_started;
    m_started = size;
    return !m_failed;
}

} // namespace tarn::writebehind
