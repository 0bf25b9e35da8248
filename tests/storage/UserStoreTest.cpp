#include "storage/UserStore.h"
#include "Global/AppConfig.h"
#include "StoreTestSupport.h"
#include "storage/UserFolders.h"

#include <QFile>
#include <QSettings>

using tarn::test::setText;
using tarn::test::sqlite3;

namespace {

Tarn_UserInfo user(const char* name, const char* password, int right = 5)
{
    Tarn_UserInfo info{};
    setText(info.Name, name);
    setText(info.Password, password);
    info.Type = kTarnUserTypeOrdinary;
    info.Right = right;
    return info;
}

class UserStoreTest : public tarn::test::AppDirTest {
protected:
    void SetUp() override
    {
        AppDirTest::SetUp();
        ASSERT_TRUE(store.openInApplicationFolder());
        ASSERT_TRUE(store.readAllUsers());
    }
    QString db() const { return appDir() + "/data/users/users.db"; }
    // A new process: a fresh store on the same folder.
    int restartAndCheck(const char* name, const char* password)
    {
        CUserInfoManager later;
        later.openInApplicationFolder();
        later.readAllUsers();
        return later.checkUserPassword(name, password);
    }

    CUserInfoManager store;
};

TEST_F(UserStoreTest, NewInstallationHasTheAdministratorWithTheConfiguredPassword)
{
    ASSERT_EQ(store.userCount(), 1);
    const Tarn_UserInfo* admin = store.getUserInfo("admin");
    ASSERT_NE(admin, nullptr);
    EXPECT_EQ(admin->Type, 0);
    EXPECT_EQ(admin->Right, 65535);
    EXPECT_EQ(store.checkUserPassword("admin", "qorvu"), 1);
    EXPECT_EQ(store.checkUserPassword("admin", "Qorvu"), -7);
    EXPECT_EQ(store.checkUserPassword("nobody", "qorvu"), -8);
    EXPECT_NE(sqlite3(db(), "SELECT Password FROM Users;"), "qorvu");
    EXPECT_EQ(tarn::test::fileMode(appDir() + "/data/users"), 0700u);
    EXPECT_EQ(tarn::test::fileMode(db()), 0600u);
}

TEST_F(UserStoreTest, InitialAdministratorPasswordIsASetting)
{
    const QString other = appDir() + "/other";
    ASSERT_TRUE(QDir().mkpath(other));
    qputenv("TARN_APP_DIR", other.toLocal8Bit());
    QSettings(other + "/config.ini", QSettings::IniFormat)
        .setValue(tarn::appSettingKey(tarn::AppSetting::InitialAdminPassword), "s3cret");
    CUserInfoManager fresh;
    ASSERT_TRUE(fresh.openInApplicationFolder());
    ASSERT_TRUE(fresh.readAllUsers());
    EXPECT_EQ(fresh.checkUserPassword("admin", "s3cret"), 1);
}

TEST_F(UserStoreTest, UsersAndLongPasswordsSurviveARestart)
{
    const std::string longest(63, 'p');
    ASSERT_TRUE(store.appendUser(user("bob", longest.c_str())));
    EXPECT_EQ(restartAndCheck("bob", longest.c_str()), 1);
    EXPECT_FALSE(store.appendUser(user("bob", "again"))) << "the name is taken";

    Tarn_UserInfo tooLong = user("carol", "x");
    std::memset(tooLong.Password, 'p', sizeof tooLong.Password);
    EXPECT_FALSE(store.appendUser(tooLong));
    EXPECT_EQ(store.updateUser(store.getUserInfo("bob")->ID, tooLong), -1);
}

TEST_F(UserStoreTest, NamesThatAreNoFolderNameAreRefused)
{
    for (const char* name : {"", ".", "..", "a/b", "users.db", "users.db-journal"}) {
        EXPECT_FALSE(store.appendUser(user(name, "pw"))) << name;
        EXPECT_FALSE(tarn::storage::isUserFolderName(name)) << name;
    }
    const std::string name64(64, 'n');
    Tarn_UserInfo tooLong = user("x", "pw");
    std::memcpy(tooLong.Name, name64.data(), sizeof tooLong.Name);
    EXPECT_FALSE(store.appendUser(tooLong));
    EXPECT_EQ(store.userCount(), 1);
}

TEST_F(UserStoreTest, StoredPasswordThatDoesNotDecipherMatchesNothing)
{
    ASSERT_TRUE(store.appendUser(user("bob", "pw")));
    sqlite3(db(), "UPDATE Users SET Password='not hex' WHERE Name='bob';");
    EXPECT_EQ(restartAndCheck("bob", ""), -7);
    EXPECT_EQ(restartAndCheck("bob", "pw"), -7);
}

TEST_F(UserStoreTest, UpdateKeepsTypeAndRefusesTakenNamesAndUnknownIds)
{
    ASSERT_TRUE(store.appendUser(user("bob", "pw")));
    const std::int64_t bob = store.getUserInfo("bob")->ID;
    Tarn_UserInfo change = user("robert", "new", 7);
    change.Type = kTarnUserTypeAdministrator;
    EXPECT_EQ(store.updateUser(bob, change), 1);
    EXPECT_EQ(store.getUserInfo(bob)->Type, kTarnUserTypeOrdinary);
    EXPECT_EQ(sqlite3(db(), "SELECT Name, Type, Right FROM Users WHERE ID=2;"), "robert|1|7");

    EXPECT_EQ(store.updateUser(bob, user("admin", "x")), -2);
    EXPECT_STREQ(store.getUserInfo(bob)->Name, "robert");
    EXPECT_EQ(store.updateUser(99, user("ghost", "x")), -1);
    EXPECT_EQ(store.getUserInfo(99), nullptr);
}

TEST_F(UserStoreTest, RightsAreMaskedBySignExtendedRight)
{
    ASSERT_TRUE(store.appendUser(user("bob", "pw", 5)));
    EXPECT_EQ(store.checkUserRight("bob", 4), 4);
    EXPECT_EQ(store.checkUserRight("bob", 2), 0);
    EXPECT_EQ(store.checkUserRight("nobody", 4), -8);
}

TEST_F(UserStoreTest, RemovingAUserRemovesItsFolderButNothingOutside)
{
    ASSERT_TRUE(store.appendUser(user("bob", "pw")));
    const QString folder = appDir() + "/data/users/bob";
    const QString outside = appDir() + "/outside";
    ASSERT_TRUE(tarn::storage::createUserFolder(folder));
    EXPECT_EQ(tarn::test::fileMode(folder), 0700u);
    ASSERT_TRUE(QDir().mkpath(folder + "/sub"));
    ASSERT_TRUE(QDir().mkpath(outside));
    QFile(outside + "/keep").open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(outside, folder + "/sub/link"));
    ASSERT_TRUE(store.removeUser("bob"));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo::exists(outside + "/keep"));
    EXPECT_EQ(store.getUserInfo("bob"), nullptr);
}

TEST_F(UserStoreTest, DeletedAdministratorIsNotRecreated)
{
    ASSERT_TRUE(store.removeUser("admin"));
    EXPECT_EQ(restartAndCheck("admin", "qorvu"), -8);
}

} // namespace
