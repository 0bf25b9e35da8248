// A device's users, groups and defaults changed through the configuration
// types: the device's user list and its logins follow, a restore puts back
// what a fresh device keeps, and the server tests store nothing.

#include "ConfigFixture.h"
#include "Global/DataCenter.h"
#include "TarnClient.h"
#include "UserRecords.h"
#include "api/TarnConfigRecords.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;
using devsim::AccountList;
using devsim::GroupRecord;
using devsim::ModifyUserRecord;
using devsim::PasswordRecord;
using devsim::UserRecord;

// Writes account, restore and server-test records to the simulated device by type number, then
// checks their effect through the device's user list, real logins, its log and the simulator's
// events. The helpers user and group build records as plain bytes, which the fixture's write and
// read carry to and from the device. loginAs shows whether an account really works, since it adds
// the same device a second time under that account and reports how the login ended.
constexpr int kWholeDevice = -1;
// Unscoped, so the names convert by themselves to the int type numbers that write and read take.
enum AccountType : int {
    kUserList = 56,
    kAddUser = 57,
    kAddGroup = 58,
    kModifyUser = 59,
    kModifyPassword = 61,
    kDeleteUser = 62,
    kDeleteGroup = 63,
};
constexpr int kRestoreDefaults = 41;
constexpr int kMailTest = 6;
constexpr int kMail = 5;
constexpr int kFtpTest = 347;
constexpr int kFtp = 7;
constexpr int kUart = 69;
// The answer to writing a type that can only be read. Reading a type that can only be written
// gives 0 instead.
constexpr int kNotSupported = -25;

// Copies at most N - 1 characters and fills the rest of those with zeros, so a shorter text leaves
// nothing of a longer one behind. The last byte is never written and must already be zero: 5
// characters in a field of 8 set bytes 0 to 6 and leave byte 7 alone.
template <std::size_t N> void put(char (&field)[N], const std::string& text)
{
    std::strncpy(field, text.c_str(), N - 1);
}

std::vector<char> user(const std::string& name, const std::string& password, const std::string& group)
{
    // make_unique with empty parentheses value-initialises the record, which gives put the zero
    // last byte it relies on.
    auto record = std::make_unique<UserRecord>();
    put(record->name, name);
    put(record->password, password);
    put(record->group, group);
    return bytesOf(*record);
}

std::vector<char> group(const std::string& name)
{
    auto record = std::make_unique<GroupRecord>();
    put(record->name, name);
    return bytesOf(*record);
}

class DeviceAccountsTest : public ConfigApiTest {
protected:
    // Logs in as another client of the device would: the login's result
    // (1, or the client error).
    int loginAs(const std::string& name, const std::string& password)
    {
        // Taken before the device is added, so a login result that arrives at once still lies
        // inside the range searched.
        const std::size_t from = messageCount();
        // The counter gives every entry a device name of its own, such as "as guest1" and then "as
        // guest2", even when one account is tried repeatedly.
        const long id
            = Tarn_Client_AddDeviceByIP("127.0.0.1", simulator->ports().at(0), name.c_str(), password.c_str(),
                0, ("as " + name + std::to_string(++m_logins)).c_str(), 0, 0, 0, Tarn_AddDevice_Unchecked);
        EXPECT_GT(id, 0);
        // The result is matched by id because the fixture's own device reports through the same
        // callback.
        const auto result = waitForMessage(from, [id](const HostMessage& m) {
            return m.type == TARN_MSG_DEVICE && m.code == TARN_DEVICE_LOGIN_RESULT && m.p1 == id;
        });
        // Removed before returning, whatever the result, so the tries do not pile up in the device
        // list.
        Tarn_Client_RemoveDevice(id);
        // Without a login message the result is 0, which cannot be taken for the 1 of a successful
        // login.
        return result ? result->p3 : 0;
    }

    // The names of the device's users, as its user list reads.
    std::vector<std::string> users()
    {
        // The buffer has the size of the library's record but is read through the simulator's
        // AccountList, so the two layouts must agree.
        std::vector<char> bytes(sizeof(tagTarn_UserManageInfo), '\0');
        EXPECT_EQ(read(kUserList, kWholeDevice, bytes), 1);
        const auto* list = reinterpret_cast<const AccountList*>(bytes.data());
        std::vector<std::string> names;
        // Bounded by kMaxAccounts as well as by the count received, so a wrong count cannot lead
        // past the array.
        for (std::uint32_t i = 0; i < list->userCount && i < devsim::kMaxAccounts; ++i) {
            names.emplace_back(list->users[i].name);
            EXPECT_EQ(list->users[i].password[0], '\0') << "a device never gives a password back";
        }
        return names;
    }

private:
    int m_logins = 0;
};

// One account goes through its whole life in order, and each step needs the one before: the group
// before its user, the password change before the rename, and the user's removal before the
// group's.
TEST_F(DeviceAccountsTest, UsersWrittenChangeTheDevicesListAndItsLogins)
{
    auto viewers = group("viewers");
    ASSERT_EQ(write(kAddGroup, kWholeDevice, viewers), 1);
    auto guest = user("guest", "first-pass", "viewers");
    ASSERT_EQ(write(kAddUser, kWholeDevice, guest), 1);
    EXPECT_EQ(users(), (std::vector<std::string>{"admin", "guest"}));
    EXPECT_EQ(loginAs("guest", "first-pass"), 1) << "a new user can log in";

    // A changed password takes effect; the old one no longer opens.
    auto change = std::make_unique<PasswordRecord>();
    put(change->user, "guest");
    put(change->oldPassword, "wrong");
    put(change->newPassword, "second-pass");
    auto refused = bytesOf(*change);
    EXPECT_LT(write(kModifyPassword, kWholeDevice, refused), 0) << "the old password is checked";
    // The same record is used again with only the old password replaced, so that field alone
    // decides between refusal and acceptance.
    put(change->oldPassword, "first-pass");
    auto accepted = bytesOf(*change);
    ASSERT_EQ(write(kModifyPassword, kWholeDevice, accepted), 1);
    EXPECT_EQ(loginAs("guest", "second-pass"), 1);
    EXPECT_EQ(loginAs("guest", "first-pass"), TARN_CLIENT_ERROR_PASSWORD);

    // A renamed user logs in by its new name, with its password.
    auto rename = std::make_unique<ModifyUserRecord>();
    // The record's password stays empty, and the login below still needs "second-pass", so a
    // rename does not overwrite the password.
    put(rename->oldName, "guest");
    put(rename->user.name, "visitor");
    put(rename->user.group, "viewers");
    auto renamed = bytesOf(*rename);
    ASSERT_EQ(write(kModifyUser, kWholeDevice, renamed), 1);
    EXPECT_EQ(loginAs("visitor", "second-pass"), 1);

    // A group with users stays; a removed user's login fails.
    EXPECT_LT(write(kDeleteGroup, kWholeDevice, viewers), 0);
    auto visitor = user("visitor", "", "viewers");
    ASSERT_EQ(write(kDeleteUser, kWholeDevice, visitor), 1);
    EXPECT_EQ(loginAs("visitor", "second-pass"), TARN_CLIENT_ERROR_NO_USER);
    EXPECT_EQ(users(), (std::vector<std::string>{"admin"}));
    // The same bytes were refused while visitor belonged to the group; with its last user gone the
    // removal succeeds.
    EXPECT_EQ(write(kDeleteGroup, kWholeDevice, viewers), 1);

    // The device keeps a way in, and refuses what it cannot take.
    auto admin = user("admin", "", "admin");
    EXPECT_LT(write(kDeleteUser, kWholeDevice, admin), 0);
    // Adding guest worked because "viewers" had been created first; a user whose group is unknown
    // is refused.
    auto orphan = user("orphan", "x", "no such group");
    EXPECT_LT(write(kAddUser, kWholeDevice, orphan), 0);
    EXPECT_EQ(users(), (std::vector<std::string>{"admin"}));
    // Two deletions were asked for, visitor's and the refused one of admin, and both count as
    // events.
    EXPECT_TRUE(waitForEvent("delete-user", 2));
}

TEST_F(DeviceAccountsTest, RestoringDefaultsPutsBackAFreshDevicesSettingsAndLogsIt)
{
    std::vector<char> uart(sizeof(tagTarn_UARTConfig), '\x5a');
    ASSERT_EQ(write(kUart, kWholeDevice, uart), 1);
    // A record of zero bytes selects nothing, so the write succeeds and the setting stored above
    // must still be there.
    std::vector<char> nothing(sizeof(tagTarn_ResumeDefaultConfig), '\0');
    ASSERT_EQ(write(kRestoreDefaults, kWholeDevice, nothing), 1);
    std::vector<char> got(uart.size(), '\0');
    EXPECT_EQ(read(kUart, kWholeDevice, got), 1) << "nothing selected restores nothing";
    EXPECT_EQ(got, uart);

    // Setting every byte to 1 selects every part, whatever the layout of the record.
    std::vector<char> all(sizeof(tagTarn_ResumeDefaultConfig), '\1');
    ASSERT_EQ(write(kRestoreDefaults, kWholeDevice, all), 1);
    EXPECT_LT(read(kUart, kWholeDevice, got), 0) << "a fresh device has no such setting";
    EXPECT_EQ(loginAs("admin", "s3cret-pass"), 1) << "the accounts stay";

    // The device's log tells of the restore.
    std::vector<std::string> texts;
    const std::size_t from = messageCount();
    ASSERT_EQ(Tarn_Client_QueryDeviceLogInfo(
                  QString::fromLocal8Bit(CDataCenter::Instance()->GetDevcInfo(device)->Name), 0, 0, 0,
                  4102444800, 0),
        0);
    EXPECT_TRUE(waitForMessage(from, [](const HostMessage& m) {
        if (m.type != TARN_MSG_DEVICE || m.code != TARN_DEVICE_LOG_ENTRY)
            return false;
        tagTarn_LogInfo entry{};
        // Copied into a local record because the text's bytes need not be aligned for one. The
        // smaller of the two sizes is used, so a short message leaves the remaining fields zero.
        std::memcpy(&entry, m.s1.text.data(), std::min(sizeof entry, m.s1.text.size()));
        return std::string(entry.szText1) == "Default" && std::string(entry.szText2) == ":Restored";
    }));
}

TEST_F(DeviceAccountsTest, AMailOrFtpTestStoresNothing)
{
    // Pairs the type that tries server settings with the type that stores them; both take a record
    // of the same size.
    struct Test {
        int test;
        int setting;
        std::size_t size;
        const char* event;
    };
    const Test tests[] = {
        {kMailTest, kMail, sizeof(tagTarn_NetEmailConfig), "mail-test"},
        {kFtpTest, kFtp, sizeof(tagTarn_FtpServerConfig), "ftp-test"},
    };
    for (const Test& t : tests) {
        SCOPED_TRACE(t.test);
        std::vector<char> stored(t.size, '\x11');
        ASSERT_EQ(write(t.setting, kWholeDevice, stored), 1);
        // The bytes tried differ from those stored, so the read below would show a test that had
        // overwritten the setting.
        std::vector<char> tried(t.size, '\x22');
        EXPECT_EQ(write(t.test, kWholeDevice, tried), 1);
        EXPECT_TRUE(waitForEvent(t.event, 1));
        std::vector<char> got(t.size, '\0');
        EXPECT_EQ(read(t.setting, kWholeDevice, got), 1);
        EXPECT_EQ(got, stored) << "the settings tried are not the settings kept";
        EXPECT_EQ(read(t.test, kWholeDevice, got), 0) << "a test is written only";
    }
    std::vector<char> users(sizeof(tagTarn_DeviceUserInfo), '\0');
    EXPECT_EQ(read(kAddUser, kWholeDevice, users), 0);
    // The two wrong directions answer differently: reading the write-only kAddUser gives 0, while
    // writing the read-only list gives -25.
    EXPECT_EQ(write(kUserList, kWholeDevice, users), kNotSupported);
}

} // namespace
} // namespace tarn::test
