/*
 * Checks the user info and user list documents through real files: which code a load returns, what
 * a failed load leaves in memory, and the exact bytes and permissions a save produces. Contents
 * are counted by walking: the First call fills in an entry and returns 0, and the Next calls go on
 * until one returns -1. The fixture makes a fresh `info` and `list` for each test, but the
 * table-driven tests reuse them from row to row and therefore put them back to a known state
 * before each load.
 */
#include "XmlTestSupport.h"

#include "xml/XMLUserInfo.h"
#include "xml/XMLUserList.h"

#include <sys/stat.h>

#include <cstring>
#include <memory>

namespace {

using tarn::test::XmlFileTest;

// Laid out differently from what a save writes (a line break inside the tag, two-space indents),
// with an escaped "&" in the password and two devices at one address.
constexpr const char* kInfoHandWritten = R"(<?xml version="1.0" encoding="UTF-8"?>
<Userinfo UserName="anna" PicturePath="/pics/anna.png" UserPhone="+49 30 1234" UserPassword="s&amp;cret"
          UserID="12" UserType="1" UserPower="255">
  <UserDevice DeviceName="gate" DeviceIP="10.0.0.5" DeviceType="2" DevicePort="34567"/>
  <UserDevice DeviceName="gate again" DeviceIP="10.0.0.5" DeviceType="2" DevicePort="1"/>
</Userinfo>
)";

// Compared byte for byte, so a change to the writer's indentation, attribute order or final
// newline has to be made here too.
constexpr const char* kInfoSaved = R"(<?xml version="1.0" encoding="UTF-8" ?>
<Userinfo UserName="anna" PicturePath="/pics/anna.png" UserPhone="+49 30 1234" UserPassword="s&amp;cret" UserID="12" UserType="1" UserPower="255">
    <UserDevice DeviceName="gate" DeviceIP="10.0.0.5" DeviceType="2" DevicePort="34567" />
    <UserDevice DeviceName="gate again" DeviceIP="10.0.0.5" DeviceType="2" DevicePort="1" />
</Userinfo>
)";

class UserListTest : public XmlFileTest {
protected:
    // The name is copied without a length check and must fit UserName with its terminator.
    XMLUser user(const char* name)
    {
        XMLUser made;
        std::strcpy(made.UserName, name);
        return made;
    }

    XMLUserInfo info;
    XMLUserList list;
};

TEST_F(UserListTest, UserInfoLoadsAHandWrittenFileAndSavesItPrivately)
{
    write("user.xml", kInfoHandWritten);
    ASSERT_EQ(info.loadFile(path("user.xml").c_str()), 0);
    EXPECT_EQ(info.UserID, 12);
    EXPECT_STREQ(info.UserPassword, "s&cret");
    XMLUserDevice device;
    ASSERT_EQ(info.FirstDevice(device), 0);
    ASSERT_EQ(info.NextDevice(device), 0); // a file's duplicate address is kept
    EXPECT_EQ(device.DevicePort, 1);
    EXPECT_EQ(info.NextDevice(device), -1);

    // Replacing a file that others could read still leaves one only its owner can.
    write("saved.xml", "old");
    // Sets the mode outright, because the one a new file gets depends on the umask of the test
    // run.
    ASSERT_EQ(::chmod(path("saved.xml").c_str(), 0644), 0);
    ASSERT_EQ(info.saveFile(path("saved.xml").c_str()), 0);
    EXPECT_EQ(read("saved.xml"), kInfoSaved);
    EXPECT_EQ(tarn::test::fileMode(path("saved.xml")), 0600);
    // Here no file exists beforehand, so the private mode must also hold for a newly created one.
    ASSERT_EQ(list.saveFile(path("list.xml").c_str()), 0);
    EXPECT_EQ(tarn::test::fileMode(path("list.xml")), 0600);
}

TEST_F(UserListTest, UserInfoLoadFailuresKeepWhatTheyMust)
{
    struct Case {
        const char* document;
        int result;
        const char* name; // the name afterwards
        int type;         // the user type afterwards
        int devices;
    };
    // Holds the four text attributes, so that each string built from it lacks just the one
    // attribute under test.
    const char* full = R"(UserName="new" PicturePath="" UserPhone="" UserPassword="" )";
    const std::string withoutPhone
        = R"(<Userinfo UserName="new" PicturePath="" UserPassword="" UserID="5" UserType="5"
                                        UserPower="5"/>)";
    const std::string withoutType = std::string("<Userinfo ") + full + R"(UserID="5" UserPower="5"/>)";
    const std::string withoutPort
        = std::string("<Userinfo ") + full + R"(UserID="5" UserType="5" UserPower="5">
        <UserDevice DeviceName="a" DeviceIP="1" DeviceType="1" DevicePort="1"/>
        <UserDevice DeviceName="b" DeviceIP="2" DeviceType="1"/></Userinfo>)";
    const std::string withoutAddress
        = std::string("<Userinfo ") + full + R"(UserID="5" UserType="5" UserPower="5">
        <UserDevice DeviceName="b" DeviceType="1" DevicePort="1"/></Userinfo>)";
    // A file that does not parse (-102) leaves everything alone, while a wrong root (-201) already
    // costs the old device. A missing number gives -401 and a missing text -402. Devices are read
    // after the user's own fields: in `withoutPort` the new name and type are in place and the
    // first device is kept when the second one fails, hence "new", 5 and 1.
    const Case cases[] = {
        {"<Other/>", -201, "old", 1, 0},
        {"<Userinfo", -102, "old", 1, 1},
        {withoutPhone.c_str(), -402, "old", 1, 0},
        {withoutType.c_str(), -401, "old", 1, 0},
        {withoutPort.c_str(), -401, "new", 5, 1},
        {withoutAddress.c_str(), -402, "new", 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        std::strcpy(info.UserName, "old");
        info.UserType = 1;
        info.UserID = 1;
        // Without this, devices loaded by the previous row would be counted in the next one.
        info.ClearDevice();
        XMLUserDevice old;
        std::strcpy(old.DeviceIP, "old");
        info.AddDevice(old);
        write("user.xml", c.document);
        EXPECT_EQ(info.loadFile(path("user.xml").c_str()), c.result);
        EXPECT_STREQ(info.UserName, c.name);
        EXPECT_EQ(info.UserType, c.type);
        int devices = 0;
        XMLUserDevice device;
        for (int at = info.FirstDevice(device); at == 0; at = info.NextDevice(device))
            ++devices;
        EXPECT_EQ(devices, c.devices);
    }
    EXPECT_EQ(info.UserID, 5); // read before the missing "UserType"
}

TEST_F(UserListTest, UserInfoDevicesAreKeyedByAddress)
{
    XMLUserDevice device;
    std::strcpy(device.DeviceIP, "10.0.0.1");
    EXPECT_EQ(info.AddDevice(device), 0);
    EXPECT_EQ(info.AddDevice(device), -1);
    EXPECT_EQ(info.UpDateDevice(device), -1);
    EXPECT_EQ(info.DelDevice("10.0.0.2"), -1);
    EXPECT_TRUE(info.IsDeviceExist("10.0.0.1"));
    // A copy that cleared its target before reading the source would lose the device here.
    EXPECT_EQ(info.copy(&info), 0);
    EXPECT_TRUE(info.IsDeviceExist("10.0.0.1"));
    // The caller owns the clone, and removing a device from the original must not reach it.
    std::unique_ptr<XMLUserInfo> copied(info.clone());
    EXPECT_EQ(info.DelDevice("10.0.0.1"), 0);
    EXPECT_TRUE(copied->IsDeviceExist("10.0.0.1"));
    EXPECT_EQ(info.copy(nullptr), -1);
}

TEST_F(UserListTest, OverLongTextsAreCutToTheirFields)
{
    const std::string longName(300, 'n');
    const std::string longPhone(200, '7');
    write("user.xml",
        ("<Userinfo UserName=\"" + longName + "\" PicturePath=\"\" UserPhone=\"" + longPhone
            + "\" UserPassword=\"\" UserID=\"1\" UserType=\"1\" UserPower=\"1\"/>")
            .c_str());
    ASSERT_EQ(info.loadFile(path("user.xml").c_str()), 0);
    // Cutting is not a load error. 300 characters become 255 and 200 become 127, each still ended
    // by a terminator.
    EXPECT_EQ(std::strlen(info.UserName), 255u);
    EXPECT_EQ(std::strlen(info.UserPhone), 127u);
}

TEST_F(UserListTest, UserListGivesIdsAndSavesThem)
{
    XMLUser alice = user("Alice");
    EXPECT_EQ(list.AddUser(alice), 1);
    EXPECT_EQ(alice.UserID, 1);
    XMLUser shouting = user("ALICE");
    // Adding compares names without regard to case. The refused user takes no id, so bob still
    // gets 2.
    EXPECT_EQ(list.AddUser(shouting), -1);
    XMLUser bob = user("bob");
    XMLUser carol = user("carol");
    EXPECT_EQ(list.AddUser(bob), 2);
    EXPECT_EQ(list.AddUser(carol), 3);
    EXPECT_EQ(list.DelUser("alice"), -1); // removal compares exactly
    EXPECT_EQ(list.UpDateUser(bob), 0);

    ASSERT_EQ(list.saveFile(path("users.xml").c_str()), 0);
    EXPECT_EQ(read("users.xml"), R"(<?xml version="1.0" encoding="UTF-8" ?>
<Userinfo>
    <GlobalID ID="4" />
    <User UserID="1" UserName="Alice" />
    <User UserID="2" UserName="bob" />
    <User UserID="3" UserName="carol" />
</Userinfo>
)");

    XMLUserList loaded;
    ASSERT_EQ(loaded.loadFile(path("users.xml").c_str()), 0);
    XMLUser dave = user("dave");
    // The saved GlobalID is the next id to give out: three users were added, the file says 4, and
    // dave gets 4.
    EXPECT_EQ(loaded.AddUser(dave), 4);
    XMLUser found;
    ASSERT_EQ(loaded.FindUser(2, found), 0);
    EXPECT_STREQ(found.UserName, "bob");
}

TEST_F(UserListTest, UserListLoadFailuresGiveTheirCodes)
{
    struct Case {
        const char* document;
        int result;
        int globalId;
        int users;
    };
    // Only the unparsable file keeps the old user. A missing GlobalID element is no error and
    // leaves 9 standing; one without an ID gives -401. Entries read before a failure stay: the
    // fifth row has set 20 and added "a" when the user without an id stops it.
    const Case cases[] = {
        {"<Userinfo>", -102, 9, 1},
        {"<Other/>", -201, 9, 0},
        {R"(<Userinfo><User UserID="1" UserName="a"/></Userinfo>)", 0, 9, 1},
        {R"(<Userinfo><GlobalID/></Userinfo>)", -401, 9, 0},
        {R"(<Userinfo><GlobalID ID="20"/><User UserID="1" UserName="a"/><User UserName="b"/></Userinfo>)",
            -401, 20, 1},
        {R"(<Userinfo><User UserID="1" UserName="a"/><User UserID="1" UserName="b"/><User UserID="3"/></Userinfo>)",
            -402, 9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        list.ClearUser();
        list.GlobalID = 9;
        XMLUser old = user("old");
        list.AddUser(old);
        // AddUser gave "old" the id 9 and moved GlobalID on, so it is set back for the check
        // below.
        list.GlobalID = 9;
        write("users.xml", c.document);
        EXPECT_EQ(list.loadFile(path("users.xml").c_str()), c.result);
        EXPECT_EQ(list.GlobalID, c.globalId);
        int users = 0;
        XMLUser walked;
        for (int at = list.FirstUser(walked); at == 0; at = list.NextUser(walked))
            ++users;
        EXPECT_EQ(users, c.users);
    }
    XMLUser second;
    // Looks at what the last row left behind, so that row has to stay last in the table.
    ASSERT_EQ(list.FindUser(1, second), 0);
    EXPECT_STREQ(second.UserName, "b"); // a later entry with the same id replaces the earlier
}

TEST_F(UserListTest, WalkThatRemovesOnEveryStepEmptiesTheList)
{
    for (const char* name : {"a", "b", "c"}) {
        XMLUser added = user(name);
        list.AddUser(added);
    }
    XMLUser walked;
    ASSERT_EQ(list.FirstUser(walked), 0);
    EXPECT_STREQ(walked.UserName, "a");
    // Passing true removes the user the walk stands on before moving on: "a" goes and "b" comes
    // back.
    ASSERT_EQ(list.NextUser(walked, true), 0);
    EXPECT_STREQ(walked.UserName, "b");
    EXPECT_EQ(list.DelUser(3), 0); // the next user goes away under the walk
    // Removes "b" and finds nothing after it, since id 3 was "c".
    EXPECT_EQ(list.NextUser(walked, true), -1);
    EXPECT_EQ(list.FirstUser(walked), -1);
    EXPECT_EQ(list.NextUser(walked, true), -1);

    EXPECT_EQ(list.copy(&list), 0);
    // Removing users gives no ids back: the list is empty, yet the next id is still 4.
    EXPECT_EQ(list.GlobalID, 4);
}

} // namespace
