#pragma once

// The accounts of a device: its users with the key of each password and
// the groups they belong to. A fresh device has its identity's user in the
// group "admin". Logins, the password recovery and the account settings go
// through it. Any thread.

#include "UserRecords.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace tarn::devsim {

class DeviceUsers {
public:
    DeviceUsers(const std::string& user, const std::string& passwordKey);

    // SHA-256 of the user's password; nothing for a user the device lacks.
    std::optional<std::string> keyOf(const std::string& user) const;
    void setKey(const std::string& user, std::string key);

    // Each returns 0, or the KOSTRA_ERR_* code of the refusal: a user or
    // group that is not there (KOSTRA_ERR_NO_USER), a wrong old password
    // (KOSTRA_ERR_PASSWORD), a name that is empty, too long or taken, a
    // missing group, or a change that would leave the device without a user
    // or a group with users (KOSTRA_ERR_BAD_ARGUMENT).
    int addUser(const UserRecord& record);
    int modifyUser(const ModifyUserRecord& record);
    int deleteUser(const std::string& name);
    int changePassword(const PasswordRecord& record);
    int addGroup(const GroupRecord& record);
    int modifyGroup(const ModifyGroupRecord& record);
    int deleteGroup(const std::string& name);

    // The AccountList bytes; no password is in them.
    std::string list() const;

private:
    struct User {
        UserRecord record{}; // its password field empty
        std::string key;
    };

    int checkNewUser(const UserRecord& record, const std::string& replacing) const;
    std::size_t membersOf(const std::string& group) const;

    mutable std::mutex m_mutex;
    std::map<std::string, User> m_users;
    std::map<std::string, GroupRecord> m_groups;
};

// The text of a fixed field: up to its first NUL or its end.
std::string fieldText(const char* field, std::size_t size);

} // namespace tarn::devsim
