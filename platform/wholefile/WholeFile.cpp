#include "WholeFile.h"

#include "FreeName.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarn::wholefile {
namespace {

// Tries before giving up on a free part name; each try takes a new number,
// so only another writer of the same name in this process or a left-over part
// file can collide.
constexpr int kNameTries = 16;

std::atomic<unsigned> g_partNumber{0};

std::string partName(const std::string& path)
{
    return path + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(g_partNumber++);
}

mode_t modeOf(Access access) { return access == Access::OwnerOnly ? S_IRUSR | S_IWUSR : 0666; }

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename itself reaches the disk with the folder's entry; a folder that
// cannot be synced costs at most the rename on a crash, never the old file.
void syncFolder(const std::string& path)
{
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

WholeFile::WholeFile(std::string path, Access access)
    : m_path(std::move(path))
    , m_access(access)
{
}

WholeFile::~WholeFile() { abandon(); }

bool WholeFile::open()
{
    abandon();
    if (m_path.empty())
        return false;
    for (int i = 0; i < kNameTries; ++i) {
        std::string name = partName(m_path);
        // O_EXCL: never write through a name someone else placed there.
        m_fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modeOf(m_access));
        if (m_fd >= 0) {
            m_partPath = std::move(name);
            return keepPermissions();
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// A replaced file keeps its permissions, so that a file its owner opened to
// others stays open to them; a private file is private from the start.
bool WholeFile::keepPermissions()
{
    struct stat old { };
    if (m_access == Access::OwnerOnly || ::stat(m_path.c_str(), &old) != 0 || !S_ISREG(old.st_mode))
        return true;
    if (::fchmod(m_fd, old.st_mode & 07777) == 0)
        return true;
    abandon();
    return false;
}

bool WholeFile::write(const void* data, std::size_t size)
{
    if (m_fd < 0 || m_failed) {
        m_failed = true;
        return false;
    }
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(m_fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            m_failed = true;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
        m_written += static_cast<std::uint64_t>(written);
    }
    if (!m_behind.grown(m_fd, m_written))
        m_failed = true;
    return !m_failed;
}

bool WholeFile::pushToDisk(std::uint64_t size)
{
    if (m_fd < 0 || m_failed || !m_behind.grown(m_fd, size))
        m_failed = true;
    return !m_failed;
}

bool WholeFile::syncAndClose()
{
    if (m_fd < 0)
        return false;
    const bool whole = !m_failed && ::fsync(m_fd) == 0;
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    return whole && closed;
}

bool WholeFile::commit()
{
    if (m_fd < 0)
        return false;
    if (!syncAndClose() || std::rename(m_partPath.c_str(), m_path.c_str()) != 0) {
        abandon();
        return false;
    }
    m_partPath.clear();
    syncFolder(m_path);
    return true;
}

std::string WholeFile::commitAsNew()
{
    if (m_fd < 0)
        return {};
    std::string landed = syncAndClose() ? landUnderFreeName(m_partPath, m_path) : std::string();
    if (landed.empty()) {
        abandon();
        return {};
    }
    m_partPath.clear();
    syncFolder(landed);
    return landed;
}

void WholeFile::abandon()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_partPath.empty()) {
        ::unlink(m_partPath.c_str());
        m_partPath.clear();
    }
    m_written = 0;
    m_behind.reset();
    m_failed = false;
}

bool writeWholeFile(const std::string& path, std::string_view bytes, Access access)
{
    WholeFile file(path, access);
    return file.open() && file.write(bytes) && file.commit();
}

std::string writeNewFile(const std::string& path, std::string_view bytes)
{
    WholeFile file(path);
    return file.open() && file.write(bytes) ? file.commitAsNew() : std::string();
}

} // namespace tarn::wholefile
