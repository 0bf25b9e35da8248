// The names that device names and caller texts become in recording paths,
// and the frame record of raw stream files.

#include "Global/RecordFolders.h"
#include "TestEnvironment.h"
#include "connection/LiveRecording.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tarn::test {
namespace {

TEST(RecordFoldersTest, ADeviceNameBecomesOnePathComponent)
{
    const struct {
        int channel;
        QString name;
        QString folder;
    } cases[] = {
        {0, "Hall", "Ch1_Hall"},
        {3, "Front door 2", "Ch4_Front door 2"},
        {0, QString::fromUtf8("Büro"), QString::fromUtf8("Ch1_Büro")},
        {0, "%2 and %1", "Ch1_%2 and %1"},
        {0, "../../etc", "Ch1_.._.._etc"},
        {0, "a\\b/c", "Ch1_a_b_c"},
        {0, QString("line\nbreak\t") + QChar(0x7f), "Ch1_line_break__"},
        {1, "", "Ch2_"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(record::cameraFolderName(c.channel, c.name).toStdString(), c.folder.toStdString());
    EXPECT_EQ(record::cameraFolder("/rec/", 0, "Hall").toStdString(), "/rec/Ch1_Hall");
    EXPECT_EQ(record::cameraFolder("/rec//x", 0, "/Hall").toStdString(), "/rec/x/Ch1__Hall");
}

TEST(RecordFoldersTest, OnlyTheLastComponentOfACallersFileNameCounts)
{
    EXPECT_EQ(record::lastPathComponent("Motion_1.avi").toStdString(), "Motion_1.avi");
    EXPECT_EQ(record::lastPathComponent("../../x.avi").toStdString(), "x.avi");
    EXPECT_EQ(record::lastPathComponent("C:\\evil\\x.avi").toStdString(), "x.avi");
    EXPECT_EQ(record::lastPathComponent("dir/").toStdString(), "");
    EXPECT_EQ(record::lastPathComponent("..").toStdString(), "");
    EXPECT_EQ(record::manualRecordKey(12, 3), "12:3");
}

class WriteH264Test : public AppDirTest { };

TEST_F(WriteH264Test, AFrameRecordIsItsTypeAndLengthThenThePayload)
{
    const QString path = QDir(appDir()).filePath("frames.h264");
    std::FILE* file = std::fopen(path.toLocal8Bit().constData(), "wb");
    ASSERT_NE(file, nullptr);
    char payload[] = {'a', 'b', 'c', 'd', 'e'};
    WriteH264(1, payload, 5, file);
    WriteH264(1, nullptr, 5, file);
    WriteH264(1, payload, 5, nullptr);
    std::fclose(file);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().toHex().toStdString(),
        "000000000100000005000000"
        "6162636465");
}

} // namespace
} // namespace tarn::test
