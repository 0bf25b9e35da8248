#include "storage/ViewStore.h"
#include "StoreTestSupport.h"

using tarn::test::setText;
using tarn::test::sqlite3;

namespace {

class ViewStoreTest : public tarn::test::UserFolderTest {
protected:
    void SetUp() override
    {
        UserFolderTest::SetUp();
        ASSERT_TRUE(store.reopen(userDir()));
    }
    QString db() const { return dbPath("view.db"); }
    int append(const char* name)
    {
        tagTarn_ViewProjectInfo info{};
        setText(info.Name, name);
        info.WindowMode = 9;
        info.Windows[8] = {1, 4, 2, 1};
        EXPECT_TRUE(store.appendProject(&info));
        return info.ProjectID;
    }

    CViewProjectInfoManager store;
};

TEST_F(ViewStoreTest, LayoutsSurviveARestartAndSameNamesResolveToTheSmallestId)
{
    EXPECT_EQ(append("wall"), 1);
    EXPECT_EQ(append("wall"), 2);
    CViewProjectInfoManager later;
    ASSERT_TRUE(later.reopen(userDir()));
    ASSERT_TRUE(later.readAllProjects());
    const tagTarn_ViewProjectInfo* found = later.getProjectInfo("wall");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->ProjectID, 1);
    EXPECT_EQ(found->WindowMode, 9);
    EXPECT_EQ(found->Windows[8].DeviceID, 4);
    EXPECT_EQ(later.getProjectInfo(nullptr), nullptr);
}

TEST_F(ViewStoreTest, EditingOneLayoutLeavesTheOthers)
{
    for (const char* name : {"a", "b", "c", "d"})
        append(name);
    const QString others = sqlite3(db(), "SELECT * FROM ProjectVideo WHERE ProjectID<>4;");
    tagTarn_ViewProjectInfo changed = *store.getProjectInfo(4);
    setText(changed.Name, "d2");
    changed.Windows[8].isValid = 0;
    ASSERT_TRUE(store.updateProject(4, &changed));
    EXPECT_EQ(sqlite3(db(), "SELECT * FROM ProjectVideo WHERE ProjectID<>4;"), others);
    EXPECT_EQ(sqlite3(db(), "SELECT isValid FROM ProjectVideo WHERE ProjectID=4 AND WndNo=8;"), "0");
    EXPECT_STREQ(store.getProjectInfo(4)->Name, "d2");
    EXPECT_EQ(append("e"), 5);
}

TEST_F(ViewStoreTest, OlderDatabaseWithoutPathGainsTheColumn)
{
    store.close();
    const QString older = appDir() + "/older";
    ASSERT_TRUE(QDir().mkpath(older));
    sqlite3(older + "/view.db",
        "CREATE TABLE Projects(ID INTEGER PRIMARY KEY AUTOINCREMENT, ProjectID INTEGER, Name VARCHAR(64) NOT "
        "NULL,"
        " WindowMode INTEGER NOT NULL, isValid INTEGER NOT NULL);"
        "INSERT INTO Projects(ProjectID,Name,WindowMode,isValid) VALUES(3,'old',1,1);");
    ASSERT_TRUE(store.reopen(older));
    ASSERT_TRUE(store.readAllProjects());
    ASSERT_NE(store.getProjectInfo(3), nullptr);
    EXPECT_STREQ(store.getProjectInfo(3)->Path, "");
    EXPECT_EQ(tarn::test::sqliteColumns(older + "/view.db", "Projects").last(), "Path");
}

} // namespace
