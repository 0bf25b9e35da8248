#include "XmlTestSupport.h"

#include "xml/XMLDriveManage.h"

namespace {

using tarn::test::XmlFileTest;

class DriveTest : public XmlFileTest {
protected:
    QStringList walk()
    {
        QStringList paths;
        QString path;
        for (int at = drives.GetFirstPath(path); at == 0; at = drives.GetNextPath(path))
            paths << path;
        return paths;
    }

    XMLDriveManage drives;
};

TEST_F(DriveTest, HandWrittenFileLoadsDistinctPathsAndSavesThem)
{
    write("drives.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<DrivesInfo>
  <Drive FilePath="/mnt/rec&amp;1"/>
  <Drive FilePath="/mnt/REC&amp;1"/>
  <Drive FilePath="/mnt/rec&amp;1"/>
  <Other/>
  <Drive FilePath="/media/ßtore"/>
</DrivesInfo>
)");
    ASSERT_EQ(drives.loadFile(path("drives.xml").c_str()), 0);
    EXPECT_EQ(walk(), QStringList({"/mnt/rec&1", "/mnt/REC&1", QString::fromUtf8("/media/ßtore")}));

    ASSERT_EQ(drives.saveFile(path("saved.xml").c_str()), 0);
    EXPECT_EQ(read("saved.xml"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<DrivesInfo>\n"
        "    <Drive FilePath=\"/mnt/rec&amp;1\" />\n"
        "    <Drive FilePath=\"/mnt/REC&amp;1\" />\n"
        "    <Drive FilePath=\"/media/\xC3\x9Ftore\" />\n"
        "</DrivesInfo>\n");
}

TEST_F(DriveTest, FailuresGiveTheirCodes)
{
    struct Case {
        const char* document;
        int result;
        QStringList left;
    };
    const Case cases[] = {
        {"<DrivesInfo>", -102, {"/old"}},
        {"<Other/>", -201, {}},
        {"<DrivesInfo/>", 0, {}},
        {R"(<DrivesInfo><Drive FilePath="/a"/><Drive/><Drive FilePath="/c"/></DrivesInfo>)", -202, {"/a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        drives.ClearAllPath();
        drives.AddPath("/old");
        write("drives.xml", c.document);
        EXPECT_EQ(drives.loadFile(path("drives.xml").c_str()), c.result);
        EXPECT_EQ(walk(), c.left);
    }
    EXPECT_EQ(drives.loadFile(nullptr), -101);
    EXPECT_EQ(drives.saveFile(""), -101);
    EXPECT_EQ(drives.saveFile(tarn::test::pathOfLength(256).c_str()), -101);
    EXPECT_EQ(drives.loadFile(path("missing.xml").c_str()), -102);
}

TEST_F(DriveTest, WalkEndsForGoodAndSurvivesRemovals)
{
    EXPECT_TRUE(drives.AddPath("/a"));
    EXPECT_FALSE(drives.AddPath("/a"));
    EXPECT_TRUE(drives.AddPath("/A"));
    EXPECT_TRUE(drives.AddPath("/b"));
    QString path;
    ASSERT_EQ(drives.GetFirstPath(path), 0);
    drives.DelPath("/a");
    drives.DelPath("/A"); // the next in the walk
    ASSERT_EQ(drives.GetNextPath(path), 0);
    EXPECT_EQ(path, "/b");
    EXPECT_EQ(drives.GetNextPath(path), -1);
    EXPECT_EQ(drives.GetNextPath(path), -1);
    drives.ClearAllPath();
    EXPECT_EQ(drives.GetFirstPath(path), -1);
}

} // namespace
