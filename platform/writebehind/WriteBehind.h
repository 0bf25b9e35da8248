#pragma once

#include <cstdint>

namespace tarn::writebehind {

// Sends a file that grows at its end on to the disk while it is written, one
// step at a time: the writeback of each step starts as soon as the step is
// written, and is waited for once the next one is. The writer is then held
// to the disk's pace, at most two steps (and the last write) wait in the page
// cache, and the sync that ends the file has only those left to write. A
// file that stays under one step is never touched, so small files cost
// nothing more.
class WriteBehind {
public:
    static constexpr std::uint64_t kStep = 8u << 20;

    // The file open as `fd` now holds `size` bytes, written from its start.
    // Blocks while the disk writes the step before the last. False when the
    // disk reported an error for the file (EIO, ENOSPC, or `fd` is no regular
    // file), then on every later call: the error is told once, and a later
    // sync of `fd` may not tell it again, so the file must count as failed.
    bool grown(int fd, std::uint64_t size);

    // For a new file.
    void reset() { *this = WriteBehind(); }

private:
    std::uint64_t m_started = 0; // the writeback of [0, m_started) has been started
    std::uint64_t m_onDisk = 0;  // [0, m_onDisk) has been written back
    bool m_failed = false;
};

} // namespace tarn::writebehind
