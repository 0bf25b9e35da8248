#include "ConfigActions.h"

#include "DeviceUsers.h"
#include "Praxen.h"
#include "Simulator.h"
#include "kostra.h"

#include <algorithm>
#include <cstring>

namespace tarn::devsim {
namespace {

constexpr std::size_t kRestoreSelectionBytes = 14;

// Net services that are tests or clearances, not settings.
constexpr std::int64_t kClearPhones = PRAXEN_CFG_NET_SERVICE_BASE + 1005;
constexpr std::int64_t kMailTest = PRAXEN_CFG_NET_SERVICE_BASE + 1006;
constexpr std::int64_t kFtpTest = PRAXEN_CFG_NET_SERVICE_BASE + 1007;

struct Action {
    std::int64_t command;
    const char* name;    // of the event line
    const char* logType; // of the device's log item; null for none
    std::size_t size;    // of the body; 0 for any
    int (*run)(Device& device, const std::string& body, std::string& subject);
};

template <class Record> const Record& as(const std::string& body)
{
    return *reinterpret_cast<const Record*>(body.data());
}

// The name a record is about, for the log and the event line.
template <class Record> std::string nameOf(const Record& record)
{
    return fieldText(record.name, sizeof record.name);
}

int addUser(Device& device, const std::string& body, std::string& subject)
{
    const auto& record = as<UserRecord>(body);
    subject = nameOf(record);
    return device.users().addUser(record);
}

int modifyUser(Device& device, const std::string& body, std::string& subject)
{
    const auto& record = as<ModifyUserRecord>(body);
    subject = fieldText(record.oldName, sizeof record.oldName);
    return device.users().modifyUser(record);
}

int deleteUser(Device& device, const std::string& body, std::string& subject)
{
    subject = fieldText(body.data(), body.size());
    return device.users().deleteUser(subject);
}

int changePassword(Device& device, const std::string& body, std::string& subject)
{
    const auto& record = as<PasswordRecord>(body);
    subject = fieldText(record.user, sizeof record.user);
    return device.users().changePassword(record);
}

int addGroup(Device& device, const std::string& body, std::string& subject)
{
    const auto& record = as<GroupRecord>(body);
    subject = nameOf(record);
    return device.users().addGroup(record);
}

int modifyGroup(Device& device, const std::string& body, std::string& subject)
{
    const auto& record = as<ModifyGroupRecord>(body);
    subject = fieldText(record.oldName, sizeof record.oldName);
    return device.users().modifyGroup(record);
}

int deleteGroup(Device& device, const std::string& body, std::string& subject)
{
    subject = fieldText(body.data(), body.size());
    return device.users().deleteGroup(subject);
}

// Any selected part restores every setting a fresh device has; the accounts stay.
int restoreDefaults(Device& device, const std::string& body, std::string& subject)
{
    const bool selected = std::any_of(body.begin(), body.end(), [](char flag) { return flag != 0; });
    subject = selected ? "Restored" : "Nothing";
    if (selected)
        device.config().restoreDefaults();
    return 0;
}

// Tests and clearances act on the device's servers; nothing a read returns changes.
int serverAction(Device&, const std::string&, std::string&) { return 0; }

const Action kActions[] = {
    {PRAXEN_CFG_USER_ADD, "add-user", "AddUser", sizeof(UserRecord), addUser},
    {PRAXEN_CFG_USER_MODIFY, "modify-user", "ModifyUser", sizeof(ModifyUserRecord), modifyUser},
    {PRAXEN_CFG_USER_DELETE, "delete-user", "DeleteUser", PRAXEN_NAME_SIZE, deleteUser},
    {PRAXEN_CFG_PASSWORD_MODIFY, "modify-password", "ModifyPassword", sizeof(PasswordRecord), changePassword},
    {PRAXEN_CFG_GROUP_ADD, "add-group", "AddGroup", sizeof(GroupRecord), addGroup},
    {PRAXEN_CFG_GROUP_MODIFY, "modify-group", "ModifyGroup", sizeof(ModifyGroupRecord), modifyGroup},
    {PRAXEN_CFG_GROUP_DELETE, "delete-group", "DeleteGroup", PRAXEN_NAME_SIZE, deleteGroup},
    {PRAXEN_CFG_RESUME_DEFAULT, "restore", "SaveConfig", kRestoreSelectionBytes, restoreDefaults},
    {kMailTest, "mail-test", nullptr, 0, serverAction},
    {kFtpTest, "ftp-test", nullptr, 0, serverAction},
    {kClearPhones, "clear-phones", nullptr, 0, serverAction},
};

} // namespace

bool runConfigAction(Device& device, Peer& peer, std::int64_t command, const std::string& body, Reply& reply)
{
    const auto action = std::find_if(std::begin(kActions), std::end(kActions),
        [command](const Action& a) { return a.command == command; });
    if (action == std::end(kActions))
        return false;
    std::string subject;
    if (action->size != 0 && body.size() != action->size)
        reply.ret = KOSTRA_ERR_BAD_ARGUMENT;
    else
        reply.ret = action->run(device, body, subject);
    Json::Value event(Json::objectValue);
    event["event"] = action->name;
    event["device"] = device.index();
    event["ret"] = reply.ret;
    if (!subject.empty())
        event["subject"] = subject;
    device.simulator().emit(event);
    if (reply.ret == 0 && action->logType != nullptr) {
        const bool restore = command == PRAXEN_CFG_RESUME_DEFAULT;
        device.log().add(action->logType, peer.user, restore ? "Default:" + subject : subject, device.now());
    }
    return true;
}

std::optional<std::string> answeredConfig(Device& device, std::int64_t command)
{
    if (command == PRAXEN_CFG_USER_MANAGER)
        return device.users().list();
    return std::nullopt;
}

} // namespace tarn::devsim
