#include "Global/FileLogHandler.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kFolderMode = 0777; // reduced by the process's umask
constexpr mode_t kFileMode = 0600;
constexpr int kStandardError = 2;
constexpr int kYearBase = 1900;
constexpr std::size_t kStampSize = 96; // room for any int the fields may hold

bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool isDirectory(const std::string& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Every folder named before a separator of the base name must exist or be
// made. The empty part before a leading separator is the root, so absolute
// base names work.
bool makeFolders(const std::string& baseName)
{
    for (std::size_t i = 0; i < baseName.size(); ++i) {
        if (!isSeparator(baseName[i]) || i == 0)
            continue;
        const std::string folder = baseName.substr(0, i);
        if (isDirectory(folder))
            continue;
        if (::mkdir(folder.c_str(), kFolderMode) != 0 && !isDirectory(folder))
            return false;
    }
    return true;
}

std::string timeStampedName(const std::string& baseName)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, kStampSize> stamp{};
    std::snprintf(stamp.data(), stamp.size(), "_%04d_%02d_%02d_%02d_%02d_%02d.log", local.tm_year + kYearBase,
        local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return baseName + stamp.data();
}

} // namespace

CFileLogHandler::CFileLogHandler(
    _level_ threshold, const char* baseName, unsigned maxFileSize, bool toStandardError, bool verbose)
    : m_verbose(verbose)
    , m_threshold(threshold)
    , m_baseName(baseName != nullptr ? baseName : "")
    , m_toStandardError(toStandardError)
    , m_maxFileSize(maxFileSize)
{
    if (m_toStandardError) {
        m_fd = kStandardError;
        return;
    }
    if (m_threshold != _level_::Off && makeFolders(m_baseName))
        openFile();
    m_buffer.resize(kDefaultBufferSize);
}

CFileLogHandler::~CFileLogHandler()
{
    if (m_toStandardError)
        return;
    if (m_fd >= 0)
        flush();
    closeFile();
}

bool CFileLogHandler::Publish(CLogRecord& record)
{
    if (m_threshold == _level_::Off || record.GetLevel() < m_threshold)
        return true;
    record.SetSequence(m_sequence++);
    std::string text;
    record.GetFormatedMessage(text, m_verbose);
    return writeText(text.data(), text.size());
}

void CFileLogHandler::SetBuffer(int size)
{
    const std::size_t requested = size > 0 ? static_cast<std::size_t>(size) : 0;
    if (requested == m_buffer.size())
        return;
    if (m_used > 0 && (m_fd < 0 || flush() != Flushed))
        return; // the text would be lost with the old buffer
    m_used = 0;
    m_buffer.assign(std::max(requested, kMinimumBufferSize), '\0');
}

void CFileLogHandler::ForceFlush() { }

bool CFileLogHandler::writeText(const char* text, std::size_t length)
{
    if (m_toStandardError)
        return ::write(kStandardError, text, length) == static_cast<ssize_t>(length);
    if (m_fd < 0 || m_buffer.empty())
        return true; // no file: the text is dropped
    while (length > 0) {
        const std::size_t take = std::min(length, m_buffer.size() - m_used);
        std::memcpy(m_buffer.data() + m_used, text, take);
        m_used += take;
        text += take;
        length -= take;
        if (m_used < m_buffer.size())
            continue;
        if (flush() != Flushed)
            return false;
        if (m_fileSize >= m_maxFileSize) {
            closeFile();
            if (!openFile())
                return length == 0; // the rest of the text has nowhere to go
        }
    }
    return true;
}

// Writes the buffer out. A write that fails closes the file; a full disk keeps
// the text for a later attempt, any other failure opens a new file and tries
// once more.
CFileLogHandler::FlushResult CFileLogHandler::flush()
{
    std::size_t written = 0;
    bool retried = false;
    FlushResult result = Flushed;
    while (written < m_used) {
        const ssize_t count = ::write(m_fd, m_buffer.data() + written, m_used - written);
        if (count > 0) {
            written += static_cast<std::size_t>(count);
            m_fileSize += static_cast<unsigned long long>(count);
            continue;
        }
        const int error = (count < 0) ? errno : EIO;
        if (error == EINTR)
            continue;
        closeFile();
        if (error == ENOSPC) {
            result = DiskFull;
            break;
        }
        if (retried || !openFile()) {
            result = NoFile;
            break;
        }
        retried = true;
    }
    std::memmove(m_buffer.data(), m_buffer.data() + written, m_used - written);
    m_used -= written;
    return result;
}

bool CFileLogHandler::openFile()
{
    const std::string path = timeStampedName(m_baseName);
    m_fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kFileMode);
    if (m_fd < 0)
        return false;
    struct stat info { };
    m_fileSize = (::fstat(m_fd, &info) == 0) ? static_cast<unsigned long long>(info.st_size) : 0;
    m_filePath = path;
    return true;
}

void CFileLogHandler::closeFile()
{
    if (m_fd >= 0 && !m_toStandardError)
        ::close(m_fd);
    m_fd = -1;
    m_filePath.clear();
}
