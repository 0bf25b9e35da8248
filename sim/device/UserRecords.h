#pragma once

// How the simulated device reads the records of its account settings. A
// client hands them over as configuration bytes; these are the device's own
// layouts (docs/device-protocol.md), of the sizes the client's records have.
// Texts are NUL-terminated within their fields.

#include <cstddef>
#include <cstdint>

namespace tarn::devsim {

inline constexpr std::size_t kAccountNameBytes = 64;
inline constexpr std::size_t kAccountPasswordBytes = 64;
inline constexpr std::size_t kOldNameBytes = 32;
inline constexpr std::size_t kMaxAccounts = 64;
inline constexpr std::size_t kMaxGroups = 32;

// One user: added as it stands, listed with an empty password.
struct UserRecord {
    std::uint8_t rights[6400]; // kept as the client sent them
    char group[kAccountNameBytes];
    std::uint8_t reserved[4];
    char name[kAccountNameBytes];
    char password[kAccountPasswordBytes];
    std::uint8_t memo[36];
};
static_assert(sizeof(UserRecord) == 6632);
static_assert(offsetof(UserRecord, name) == 6468);

struct GroupRecord {
    std::uint8_t reserved[36];
    char name[kAccountNameBytes];
    std::uint8_t rights[6368];
};
static_assert(sizeof(GroupRecord) == 6468);
static_assert(offsetof(GroupRecord, name) == 36);

// A change of the user or group named first into the record that follows;
// the password of a user is changed only by a PasswordRecord.
struct ModifyUserRecord {
    char oldName[kOldNameBytes];
    UserRecord user;
};
static_assert(sizeof(ModifyUserRecord) == 6664);

struct ModifyGroupRecord {
    char oldName[kOldNameBytes];
    GroupRecord group;
};
static_assert(sizeof(ModifyGroupRecord) == 6500);

struct PasswordRecord {
    char user[kAccountNameBytes];
    char oldPassword[kAccountPasswordBytes];
    char newPassword[kAccountPasswordBytes];
    std::uint8_t reserved[96];
};
static_assert(sizeof(PasswordRecord) == 288);

// What a read of the account list answers.
struct AccountList {
    std::uint32_t userCount;
    std::uint32_t groupCount;
    UserRecord users[kMaxAccounts];
    GroupRecord groups[kMaxGroups];
    std::uint8_t reserved[96300];
};
static_assert(sizeof(AccountList) == 727732);

} // namespace tarn::devsim
