#pragma once

// The host's folder settings (Tarn_Client_RecordPath and its kind), read and
// set as a host does, through a 256-byte buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace tarn::test {

using FolderSetting = int (*)(char*, bool);

inline std::string folder(FolderSetting setting)
{
    char buffer[256] = {};
    return setting(buffer, false) == 1 ? std::string(buffer) : std::string("(refused)");
}

inline void setFolder(FolderSetting setting, const std::string& path)
{
    char buffer[256] = {};
    std::strncpy(buffer, path.c_str(), sizeof buffer - 1);
    ASSERT_EQ(setting(buffer, true), 1) << path;
}

} // namespace tarn::test
