/*
 * Holds users and groups in two maps keyed by name, guarded by one mutex, and applies the rules
 * that tie them together. A user must name an existing group, a group with members cannot be
 * deleted, and renaming a group rewrites the records of its members. Public methods take the lock;
 * the private helpers expect it to be held already. Passwords arrive as text in fixed-size
 * records, are turned into keys at once and are wiped from the user records that are kept.
 */
#include "DeviceUsers.h"

#include "kostra.h"
#include "wire/Auth.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace tarn::devsim {
namespace {

constexpr const char* kAdminGroup = "admin";

// The name in a field: false when it is empty or fills the field without a
// terminator (a cut name would be another account's).
bool nameIn(const char* field, std::size_t size, std::string& name)
{
    const std::size_t length = ::strnlen(field, size);
    // A length equal to the size means that no NUL was found in the field.
    if (length == 0 || length == size)
        return false;
    name.assign(field, length);
    return true;
}

// Clears the whole field first and copies at most N - 1 bytes, so the text stays terminated and no
// earlier bytes remain behind it. Longer text is cut: a field of 4 keeps "adm" of "admin".
template <std::size_t N> void setText(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

} // namespace

std::string fieldText(const char* field, std::size_t size) { return {field, ::strnlen(field, size)}; }

DeviceUsers::DeviceUsers(const std::string& user, const std::string& passwordKey)
{
    // The group goes in along with the first user because checkNewUser refuses any user whose
    // group is missing from m_groups.
    GroupRecord admin{};
    setText(admin.name, kAdminGroup);
    m_groups.emplace(kAdminGroup, admin);
    User first;
    setText(first.record.name, user);
    setText(first.record.group, kAdminGroup);
    first.key = passwordKey;
    m_users.emplace(user, first);
}

std::optional<std::string> DeviceUsers::keyOf(const std::string& user) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_users.find(user);
    if (it == m_users.end())
        return std::nullopt;
    return it->second.key;
}

void DeviceUsers::setKey(const std::string& user, std::string key)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_users.find(user);
    if (it != m_users.end())
        it->second.key = std::move(key);
}

// Call with m_mutex held. `replacing` is the name the record takes over from, so a user may keep
// its own name in a change; addUser passes an empty one, which equals no name that nameIn accepts.
int DeviceUsers::checkNewUser(const UserRecord& record, const std::string& replacing) const
{
    std::string name;
    std::string group;
    if (!nameIn(record.name, sizeof record.name, name) || !nameIn(record.group, sizeof record.group, group)
        || m_groups.count(group) == 0)
        return KOSTRA_ERR_BAD_ARGUMENT;
    if (name != replacing && m_users.count(name) != 0)
        return KOSTRA_ERR_BAD_ARGUMENT;
    return 0;
}

// Call with m_mutex held. Each comparison adds 0 or 1 to the count.
std::size_t DeviceUsers::membersOf(const std::string& group) const
{
    std::size_t members = 0;
    for (const auto& [name, user] : m_users)
        members += fieldText(user.record.group, sizeof user.record.group) == group;
    return members;
}

int DeviceUsers::addUser(const UserRecord& record)
{
    std::lock_guard lock(m_mutex);
    if (const int refused = checkNewUser(record, {}); refused != 0)
        return refused;
    // A password that fills its field has no terminator and may have been cut, so it is refused
    // rather than turned into a key.
    if (m_users.size() >= kMaxAccounts
        || ::strnlen(record.password, sizeof record.password) == sizeof record.password)
        return KOSTRA_ERR_BAD_ARGUMENT;
    User user;
    user.record = record;
    user.key = quendo::wire::passwordKey(fieldText(record.password, sizeof record.password));
    // Wiped once the key is made, because list copies the stored records out whole.
    std::memset(user.record.password, 0, sizeof user.record.password);
    m_users.emplace(fieldText(record.name, sizeof record.name), user);
    return 0;
}

int DeviceUsers::modifyUser(const ModifyUserRecord& record)
{
    std::lock_guard lock(m_mutex);
    std::string old;
    if (!nameIn(record.oldName, sizeof record.oldName, old))
        return KOSTRA_ERR_BAD_ARGUMENT;
    const auto it = m_users.find(old);
    if (it == m_users.end())
        return KOSTRA_ERR_NO_USER;
    // Checked before anything changes, so a refused change leaves the old account as it was.
    if (const int refused = checkNewUser(record.user, old); refused != 0)
        return refused;
    User changed;
    changed.record = record.user;
    // The key moves over from the old entry and the password field of the request is ignored;
    // changePassword is the way to a new one. It has to be read before the erase below, which
    // invalidates the iterator.
    changed.key = it->second.key;
    std::memset(changed.record.password, 0, sizeof changed.record.password);
    m_users.erase(it);
    m_users.emplace(fieldText(record.user.name, sizeof record.user.name), changed);
    return 0;
}

int DeviceUsers::deleteUser(const std::string& name)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_users.find(name);
    if (it == m_users.end())
        return KOSTRA_ERR_NO_USER;
    // Tested after the lookup, so an unknown name gets KOSTRA_ERR_NO_USER even when one user is
    // left.
    if (m_users.size() == 1)
        return KOSTRA_ERR_BAD_ARGUMENT; // the device would have no way in
    m_users.erase(it);
    return 0;
}

int DeviceUsers::changePassword(const PasswordRecord& record)
{
    std::lock_guard lock(m_mutex);
    std::string name;
    if (!nameIn(record.user, sizeof record.user, name)
        || ::strnlen(record.oldPassword, sizeof record.oldPassword) == sizeof record.oldPassword
        || ::strnlen(record.newPassword, sizeof record.newPassword) == sizeof record.newPassword)
        return KOSTRA_ERR_BAD_ARGUMENT;
    const auto it = m_users.find(name);
    if (it == m_users.end())
        return KOSTRA_ERR_NO_USER;
    const std::string oldKey
        = quendo::wire::passwordKey(fieldText(record.oldPassword, sizeof record.oldPassword));
    // The two keys are compared, not the passwords, in a time that does not tell how many leading
    // bytes match.
    if (!quendo::wire::equalInConstantTime(oldKey, it->second.key))
        return KOSTRA_ERR_PASSWORD;
    it->second.key = quendo::wire::passwordKey(fieldText(record.newPassword, sizeof record.newPassword));
    return 0;
}

int DeviceUsers::addGroup(const GroupRecord& record)
{
    std::lock_guard lock(m_mutex);
    std::string name;
    if (!nameIn(record.name, sizeof record.name, name) || m_groups.count(name) != 0
        || m_groups.size() >= kMaxGroups)
        return KOSTRA_ERR_BAD_ARGUMENT;
    m_groups.emplace(name, record);
    return 0;
}

int DeviceUsers::modifyGroup(const ModifyGroupRecord& record)
{
    std::lock_guard lock(m_mutex);
    std::string old;
    std::string name;
    if (!nameIn(record.oldName, sizeof record.oldName, old)
        || !nameIn(record.group.name, sizeof record.group.name, name))
        return KOSTRA_ERR_BAD_ARGUMENT;
    const auto it = m_groups.find(old);
    if (it == m_groups.end())
        return KOSTRA_ERR_NO_USER;
    if (name != old && m_groups.count(name) != 0)
        return KOSTRA_ERR_BAD_ARGUMENT;
    // Erased even when the name stays the same, since emplace would leave an existing entry
    // untouched and lose the new record.
    m_groups.erase(it);
    m_groups.emplace(name, record.group);
    // Its users follow it to its new name.
    for (auto& [user, entry] : m_users)
        if (fieldText(entry.record.group, sizeof entry.record.group) == old)
            setText(entry.record.group, name);
    return 0;
}

int DeviceUsers::deleteGroup(const std::string& name)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_groups.find(name);
    if (it == m_groups.end())
        return KOSTRA_ERR_NO_USER;
    if (membersOf(name) != 0)
        return KOSTRA_ERR_BAD_ARGUMENT;
    m_groups.erase(it);
    return 0;
}

std::string DeviceUsers::list() const
{
    // Zeroed as a whole so that unused entries and padding go out as zero bytes. The result has
    // the same size however many accounts there are.
    auto accounts = std::make_unique<AccountList>();
    std::memset(accounts.get(), 0, sizeof *accounts);
    {
        std::lock_guard lock(m_mutex);
        // No bound is checked here: the array space relies on the limits that addUser and addGroup
        // enforce.
        for (const auto& [name, user] : m_users)
            accounts->users[accounts->userCount++] = user.record;
        for (const auto& [name, group] : m_groups)
            accounts->groups[accounts->groupCount++] = group;
    }
    return {reinterpret_cast<const char*>(accounts.get()), sizeof *accounts};
}

} // namespace tarn::devsim
