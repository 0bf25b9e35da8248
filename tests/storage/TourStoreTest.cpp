#include "storage/TourStore.h"
#include "StoreTestSupport.h"

using tarn::test::setText;
using tarn::test::sqlite3;

namespace {

tagTarn_ProjectInfo project(const char* name, int group)
{
    tagTarn_ProjectInfo info{};
    setText(info.Name, name);
    setText(info.Path, "/some/path");
    info.GroupID = group;
    info.StayTime = 30;
    info.WindowMode = 4;
    info.Windows[0] = {1, 12, 3, 1};
    info.Windows[63] = {1, 13, 0, 0};
    return info;
}

class TourStoreTest : public tarn::test::UserFolderTest {
protected:
    void SetUp() override
    {
        UserFolderTest::SetUp();
        ASSERT_TRUE(store.reopen(userDir()));
    }
    QString db() const { return dbPath("tour.db"); }
    int append(const char* name, int group = 1)
    {
        tagTarn_ProjectInfo info = project(name, group);
        EXPECT_TRUE(store.appendProject(&info));
        return info.TourIndex;
    }

    CTourInfoManager store;
};

TEST_F(TourStoreTest, ProjectsGetTheNextIndexAndSurviveARestartWithTheirWindows)
{
    EXPECT_EQ(append("first"), 1);
    EXPECT_EQ(append("second"), 2);
    ASSERT_TRUE(store.removeProject(2));
    EXPECT_EQ(append("again"), 2);

    CTourInfoManager later;
    ASSERT_TRUE(later.reopen(userDir()));
    ASSERT_TRUE(later.readAllProjects());
    ASSERT_EQ(later.projectCount(), 2);
    const tagTarn_ProjectInfo* loaded = later.getProjectInfo(1);
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->Name, "first");
    EXPECT_STREQ(loaded->Path, "/some/path");
    EXPECT_EQ(loaded->StayTime, 30);
    EXPECT_EQ(loaded->Windows[0].DeviceID, 12);
    EXPECT_EQ(loaded->Windows[0].Channel, 3);
    EXPECT_EQ(loaded->Windows[63].DeviceID, 13);
    EXPECT_EQ(loaded->Windows[5].isValid, 0);
    EXPECT_EQ(sqlite3(db(), "SELECT count(*) FROM ProjectVideo;"), "128");
}

TEST_F(TourStoreTest, EditingAProjectWritesItsGroupAndTouchesNoOtherProject)
{
    append("one");
    append("two");
    const QString otherRows = sqlite3(db(), "SELECT * FROM ProjectVideo WHERE ProjectIndex=1;");
    tagTarn_ProjectInfo changed = project("two, moved", 7);
    changed.Windows[0].DeviceID = 99;
    ASSERT_TRUE(store.updateProject(2, &changed));
    EXPECT_EQ(sqlite3(db(), "SELECT Name, GroupID FROM Projects WHERE TourIndex=2;"), "two, moved|7");
    EXPECT_EQ(sqlite3(db(), "SELECT DISTINCT GroupID FROM ProjectVideo WHERE ProjectIndex=2;"), "7");
    EXPECT_EQ(sqlite3(db(), "SELECT * FROM ProjectVideo WHERE ProjectIndex=1;"), otherRows);
    EXPECT_FALSE(store.updateProject(5, &changed));

    CTourInfoManager later;
    ASSERT_TRUE(later.reopen(userDir()));
    ASSERT_TRUE(later.readAllProjects());
    EXPECT_EQ(later.getProjectInfo(2)->GroupID, 7);
    EXPECT_EQ(later.getProjectInfo(2)->Windows[0].DeviceID, 99);
}

TEST_F(TourStoreTest, FailedWritesLeaveCacheAndTablesAsTheyWere)
{
    append("kept");
    sqlite3(db(),
        "CREATE TRIGGER refuse BEFORE INSERT ON ProjectVideo WHEN NEW.WndNo = 40 "
        "BEGIN SELECT RAISE(ABORT, 'disk says no'); END;");
    tagTarn_ProjectInfo info = project("half", 1);
    EXPECT_FALSE(store.appendProject(&info));
    EXPECT_EQ(store.projectCount(), 1);
    EXPECT_EQ(sqlite3(db(), "SELECT count(*) FROM Projects;"), "1");
    EXPECT_EQ(sqlite3(db(), "SELECT count(*) FROM ProjectVideo;"), "64");
    EXPECT_FALSE(store.updateProject(1, &info));
    EXPECT_STREQ(store.getProjectInfo(1)->Name, "kept");
    EXPECT_EQ(sqlite3(db(), "SELECT Name FROM Projects;"), "kept");
}

TEST_F(TourStoreTest, RemovingAGroupsProjectsDropsTheirRowsAndCopies)
{
    append("a", 1);
    append("b", 2);
    append("c", 1);
    Tarn_TourGroupInfo group{};
    setText(group.Name, "night");
    ASSERT_TRUE(store.insertGroup(&group));
    EXPECT_EQ(group.ID, 1);
    EXPECT_EQ(store.getProjectsCountByGroupID(1), 2);
    ASSERT_TRUE(store.removeGroup(group.ID));
    ASSERT_TRUE(store.removeProjectByGroupID(1));
    EXPECT_EQ(store.projectCount(), 1);
    EXPECT_EQ(sqlite3(db(), "SELECT TourIndex FROM Projects;"), "2");
    EXPECT_EQ(sqlite3(db(), "SELECT count(*) FROM ProjectVideo;"), "64");
    EXPECT_FALSE(store.removeGroup(42));
}

TEST_F(TourStoreTest, ProjectWithoutWindowRowsLoadsEmptySlotsAndStrayRowsAreSkipped)
{
    append("a");
    sqlite3(db(),
        "DELETE FROM ProjectVideo; INSERT INTO ProjectVideo(ProjectIndex,WndNo,DeviceID,Channel,Stream,"
        "isValid,GroupID) VALUES(1,64,5,5,5,1,1),(1,-1,5,5,5,1,1);");
    ASSERT_TRUE(store.readAllProjects());
    for (const tagTarn_WindowSlot& slot : store.getProjectInfo(1)->Windows)
        EXPECT_EQ(slot.isValid, 0);
}

TEST_F(TourStoreTest, GroupsSurviveARestartOnceEach)
{
    Tarn_TourGroupInfo group{};
    setText(group.Name, "day");
    ASSERT_TRUE(store.insertGroup(&group));
    setText(group.Name, "daytime");
    ASSERT_TRUE(store.updateGroup(group.ID, &group));
    CTourInfoManager later;
    ASSERT_TRUE(later.reopen(userDir()));
    ASSERT_TRUE(later.readAllGroupsFromDB());
    ASSERT_TRUE(later.readAllGroupsFromDB());
    EXPECT_EQ(later.groupCount(), 1);
    EXPECT_STREQ(later.getGroupInfoByName("daytime")->Name, "daytime");
    Tarn_TourGroupInfo probe{};
    EXPECT_EQ(later.selectGroup(9, &probe), 1);
    EXPECT_EQ(probe.ID, 0);
}

} // namespace
