/*
 * Deletes a file by path, testing with lstat so that a symbolic link stays.
 */
#include "FileRemoval.h"

#include <cstdio>
#include <sys/stat.h>

namespace talvo {

void removeWrittenFile(const std::string& path)
{
    struct stat info { };
    if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        std::remove(path.c_str());
}

} // namespace talvo
