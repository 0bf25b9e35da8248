#include "Global/PathHelpers.h"
#include "Global/AppPaths.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

TEST(PathHelpers, StrCopyCutsToTheBufferAndAlwaysTerminates)
{
    struct Case {
        int size;
        const char* written;
        int result;
    };
    const Case cases[] = {{4, "abc", 3}, {6, "abcde", 5}, {7, "abcdef", 6}, {10, "abcdef", 6}, {1, "", 0}};
    for (const Case& c : cases) {
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(StrCopy(QStringLiteral("abcdef"), buffer, c.size), c.result) << "size " << c.size;
        EXPECT_STREQ(buffer, c.written) << "size " << c.size;
        EXPECT_EQ(buffer[c.size], '#') << "nothing past the buffer, size " << c.size;
    }

    for (int size : {0, -1}) {
        char buffer[4] = {'#', '#', '#', '#'};
        EXPECT_EQ(StrCopy(QStringLiteral("abcdef"), buffer, size), 0);
        EXPECT_EQ(buffer[0], '#') << "size " << size << " writes nothing";
    }
    EXPECT_EQ(StrCopy(QStringLiteral("abc"), nullptr, 4), 0);
}

TEST(PathHelpers, ParaseQStringSplitsAtTheFirstColon)
{
    struct Case {
        const char* text;
        int result;
        const char* left;
        const char* right;
    };
    const Case cases[] = {
        {"1:2:3", 0, "1", "2:3"},
        {"dev:", 0, "dev", ""},
        {":abc", -1, "old", "old"},
        {"abc", -1, "old", "old"},
        {"", -1, "old", "old"},
    };
    for (const Case& c : cases) {
        QString left = QStringLiteral("old");
        QString right = QStringLiteral("old");
        EXPECT_EQ(ParaseQString(QString::fromLatin1(c.text), left, right), c.result) << c.text;
        EXPECT_EQ(left, QLatin1String(c.left)) << c.text;
        EXPECT_EQ(right, QLatin1String(c.right)) << c.text;
    }
}

TEST(PathHelpers, SplittersOfFolderFileAndDrive)
{
    QString dir;
    QString file;
    ParaseFileToDirFile(QStringLiteral("/a/b/c/clip.avi"), dir, file);
    EXPECT_EQ(dir, "/a/b/c/");
    EXPECT_EQ(file, "clip.avi");
    ParaseFileToDirFile(QStringLiteral("clip.avi"), dir, file);
    EXPECT_EQ(dir, "");
    EXPECT_EQ(file, "clip.avi");

    EXPECT_EQ(GerDriverPath(QStringLiteral("/Volumes/Disk/rec/1.h264")), "/Volumes");
    EXPECT_EQ(GerDriverPath(QStringLiteral("records")), "");
    EXPECT_EQ(GerDriverPath(QStringLiteral("/records")), "");
}

class FolderHelpersTest : public tarn::test::AppDirTest { };

TEST_F(FolderHelpersTest, GetRelativeReplacesTheApplicationFoldersParentByDotDot)
{
    const QString parent = QFileInfo(appDir()).absolutePath();
    EXPECT_EQ(GetRelative(parent + "/data/x.db"), "../data/x.db");
    EXPECT_EQ(GetRelative(QStringLiteral("/elsewhere/x.db")), "../elsewhere/x.db");
}

TEST_F(FolderHelpersTest, CreatDirMakesEveryMissingLevel)
{
    const QString deep = appDir() + "/one/two/three";
    EXPECT_TRUE(CreatDir(deep.toStdString()));
    EXPECT_TRUE(QFileInfo(deep).isDir());
    EXPECT_TRUE(CreatDir((deep + "/").toStdString())) << "existing folders are fine";

    QFile blocker(appDir() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(CreatDir((appDir() + "/file/sub").toStdString())) << "a file is in the way";
    EXPECT_FALSE(CreatDir(""));
}
