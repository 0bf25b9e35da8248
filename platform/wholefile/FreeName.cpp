#include "FreeName.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <linux/fs.h>

namespace tarn::wholefile {
namespace {

// Suffixes tried before a name is given up: a folder holding this many files
// of one name is more likely a loop gone wrong than a wish for one more.
constexpr int kNameTries = 10000;

const std::string kPartSuffix = ".part";

bool onDisk(const std::string& path)
{
    struct stat st { };
    return ::lstat(path.c_str(), &st) == 0;
}

// The name is free when neither it nor its part file is on the disk; the
// claim itself decides between writers that test at the same time.
bool taken(const std::string& name) { return onDisk(name) || onDisk(name + kPartSuffix); }

// Where the file system has no hard links: a rename that refuses to replace,
// else (a file system that knows neither) one that looks first.
int moveNoReplace(const std::string& from, const std::string& to)
{
#ifdef SYS_renameat2
    if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
#endif
    if (onDisk(to)) {
        errno = EEXIST;
        return -1;
    }
    return std::rename(from.c_str(), to.c_str());
}

bool linkUnsupported(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK;
}

} // namespace

std::string suffixedName(const std::string& path, int n)
{
    if (n <= 1)
        return path;
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = path.rfind('.');
    // A dot that starts the name (".profile") or lies in a folder is no extension.
    if (dot == std::string::npos || dot <= nameStart)
        dot = path.size();
    return path.substr(0, dot) + "-" + std::to_string(n) + path.substr(dot);
}

std::string claimFreeName(const std::string& path, Claim claim, std::size_t maxBytes)
{
    if (path.empty())
        return {};
    for (int n = 1; n <= kNameTries; ++n) {
        std::string name = suffixedName(path, n);
        if (name.size() >= maxBytes)
            return {};
        if (taken(name))
            continue;
        const std::string created = claim == Claim::File ? name : name + kPartSuffix;
        const int fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        if (errno != EEXIST)
            return {};
    }
    return {};
}

void dropClaim(const std::string& name, Claim claim)
{
    if (name.empty())
        return;
    const std::string created = claim == Claim::File ? name : name + kPartSuffix;
    struct stat st { };
    if (::lstat(created.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
        ::unlink(created.c_str());
}

std::string landUnderFreeName(const std::string& from, const std::string& name)
{
    if (from.empty() || name.empty())
        return {};
    for (int n = 1; n <= kNameTries; ++n) {
        std::string to = suffixedName(name, n);
        // The part file of a later name belongs to a download that runs; the
        // name's own one is the writer's that lands here.
        if (n > 1 && onDisk(to + kPartSuffix) && to + kPartSuffix != from)
            continue;
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            return to;
        }
        if (linkUnsupported(errno) && moveNoReplace(from, to) == 0)
            return to;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

} // namespace tarn::wholefile
