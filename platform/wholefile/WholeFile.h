#pragma once

#include <WriteBehind.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarn::wholefile {

enum class Access {
    Default,   // the replaced file's permissions, or 0666 less the umask for a new one
    OwnerOnly, // 0600: the file holds a user's data
};

// A file that takes its final name only once it is whole and on the disk.
// The bytes go to a part file beside the final name; commit() checks that
// every write landed, syncs the part file and renames it over the final name.
// A large file goes on to the disk as it grows (WriteBehind), so that its
// final sync is short and the page cache holds little of it unwritten.
// Any failure, and a WholeFile dropped without commit(), removes the part
// file: the file under the final name is then the old one, byte for byte, or
// none. Never throws.
class WholeFile {
public:
    explicit WholeFile(std::string path, Access access = Access::Default);
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // Creates the part file; false when it cannot be created.
    bool open();
    // Appends all of `size` bytes; false, and the file is failed, otherwise
    // (a write that failed, or an error the disk reported for the file). Once
    // the file has grown by a step of write-behind, blocks while the disk
    // writes the step before.
    bool write(const void* data, std::size_t size);
    bool write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }
    // Marks the file failed, for a writer that fills it by name and failed.
    void fail() { m_failed = true; }
    // Syncs and renames; false (and nothing renamed) after any failure.
    bool commit();
    // Syncs and lands a new file: under the final name when it is free, else
    // under the first free name after it (FreeName.h), never over another
    // file. The name used; empty (and nothing landed) after any failure.
    std::string commitAsNew();
    // Removes the part file; the final name is left as it was.
    void abandon();

    bool isOpen() const { return m_fd >= 0; }
    // The part file's name, for a writer that opens the file by name itself;
    // the data it writes there is synced with the file by commit().
    const std::string& partPath() const { return m_partPath; }
    // For such a writer, as the file grows: sends what it has written so far,
    // the first `size` bytes of the file by its own count, on to the disk, as
    // write() does with its own bytes. Asks nothing of the kernel until a
    // step of write-behind is due. False, and the file is failed, when the
    // disk reported an error for the file.
    bool pushToDisk(std::uint64_t size);

private:
    bool keepPermissions();
    bool syncAndClose();

    std::string m_path;
    std::string m_partPath;
    Access m_access;
    int m_fd = -1;
    std::uint64_t m_written = 0; // by write()
    writebehind::WriteBehind m_behind;
    bool m_failed = false;
};

// Writes `bytes` whole under `path`: true only when they are all on the disk
// under that name; on false the old file is untouched.
bool writeWholeFile(const std::string& path, std::string_view bytes, Access access = Access::Default);

// Writes `bytes` whole as a new file under `path` or the first free name
// after it (WholeFile::commitAsNew). The name used; empty on failure.
std::string writeNewFile(const std::string& path, std::string_view bytes);

} // namespace tarn::wholefile
