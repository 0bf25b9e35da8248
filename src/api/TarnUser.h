#pragma once

// The user record of the library: one local operator account, or the cloud
// account the host signed in with. It crosses the exported interface whole.

#include <cstddef>
#include <cstdint>

enum Tarn_AccountType : std::int32_t {
    Account_Local = 0,
    Account_Cloud = 1,
};

// Type 0 is an administrator; users added through the library get 1.
inline constexpr std::int32_t kTarnUserTypeAdministrator = 0;
inline constexpr std::int32_t kTarnUserTypeOrdinary = 1;
inline constexpr std::int32_t kTarnAllRights = 65535;

struct Tarn_UserInfo {
    std::int64_t ID;
    char Name[64];            // also the name of the user's data folder
    char Password[64];        // clear text, in memory only
    std::int32_t AccountType; // Tarn_AccountType
    std::int32_t Type;
    std::int32_t Right; // right r is granted when bit (r mod 32) is set
};

static_assert(sizeof(Tarn_UserInfo) == 152);
static_assert(offsetof(Tarn_UserInfo, Name) == 8);
static_assert(offsetof(Tarn_UserInfo, Password) == 72);
static_assert(offsetof(Tarn_UserInfo, AccountType) == 136);
static_assert(offsetof(Tarn_UserInfo, Type) == 140);
static_assert(offsetof(Tarn_UserInfo, Right) == 144);
