// Every document, on a full disk and through a tool of its own: a save that
// cannot complete reports -102 and leaves the old file whole, and what a save
// writes is well-formed XML to a parser we did not write.

#include "XmlTestSupport.h"

#include "xml/CXmlBackUpManager.h"
#include "xml/CXmlBackupPeriodTimeManager.h"
#include "xml/XMLAlarmLink.h"
#include "xml/XMLDeviceInfo.h"
#include "xml/XMLDriveManage.h"
#include "xml/XMLMonitorScheme.h"
#include "xml/XMLUserInfo.h"
#include "xml/XMLUserList.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cstring>
#include <functional>

namespace {

using tarn::test::XmlFileTest;

// Loads the file, changes the document, runs `beforeSave` and saves back to
// the same file; returns the save's result.
using ChangeAndSave = std::function<int(const char* path, const std::function<void()>& beforeSave)>;

// One row of the table: `name` labels a failure in the trace, and `text` is both the file that
// gets loaded and the exact bytes that must still be there after a failed save.
struct Document {
    const char* name;
    const char* text;
    ChangeAndSave changeAndSave;
};

// Both tests below walk this table, so a new row gets the full-disk check and the xmllint check at
// once. Its text has to load, and its change should put something into the file that the old text
// lacks.
const Document kDocuments[] = {
    {"alarm link", R"(<AlarmLink><AlarmDevice DevID="1" Channel="0" ChannelType="0"/></AlarmLink>)",
        [](const char* path, const std::function<void()>& beforeSave) {
            XMLAlarmLink document;
            document.loadFile(path);
            document.addSource(99, 1, 0)->addAlarmType(XML_ALARM_MOTION)->addPolicy(XMLAlarmPolicy{2, 3});
            beforeSave();
            return document.saveFile(path);
        }},
    {"backup settings", R"(<BackupManager><Maininfo Name="n"><Disk Diskid="1"/></Maininfo></BackupManager>)",
        [](const char* path, const std::function<void()>& beforeSave) {
            CXmlBackUpManager document;
            document.loadFile(path);
            document.addDisk(9);
            document.addChannel(1, 2, "door & gate", 0);
            beforeSave();
            // No path is passed, so this row also depends on the document remembering the one
            // given to loadFile.
            return document.saveFile();
        }},
    {"backup schedule",
        R"(<BackupManager><Weeks><Week WeekNo="1"><Period Status="1"/></Week></Weeks></BackupManager>)",
        [](const char* path, const std::function<void()>& beforeSave) {
            CXmlBackupPeriodTimeManager document;
            document.loadFile(path);
            document.addWeek(3)->addPeriod(0, 1, 2, 3);
            beforeSave();
            return document.saveFile();
        }},
    {"monitor scheme", R"(<MonitorScheme><Projects><Project name="p"/></Projects></MonitorScheme>)",
        [](const char* path, const std::function<void()>& beforeSave) {
            XMLMonitorScheme document;
            document.loadFile(path);
            XMLTask* task = document.addTask("<task>", 2);
            // The windows have to exist before one is fetched, because the result of getWindow is
            // dereferenced at once.
            task->createWindows(2);
            task->getWindow(1)->addChannel(1, 2, 0, 10, -1);
            beforeSave();
            return document.saveFile();
        }},
    {"drives", R"(<DrivesInfo><Drive FilePath="/a"/></DrivesInfo>)",
        [](const char* path, const std::function<void()>& beforeSave) {
            XMLDriveManage document;
            document.loadFile(path);
            // A bare quote would end the attribute value early, so the saved file parses only if
            // the writer escapes it.
            document.AddPath("/b\"quoted\"");
            beforeSave();
            return document.saveFile(path);
        }},
    {"user info",
        R"(<Userinfo UserName="u" PicturePath="" UserPhone="" UserPassword="p" UserID="1" UserType="0"
                 UserPower="0"/>)",
        [](const char* path, const std::function<void()>& beforeSave) {
            XMLUserInfo document;
            document.loadFile(path);
            XMLUserDevice device;
            std::strcpy(device.DeviceIP, "10.0.0.1");
            document.AddDevice(device);
            beforeSave();
            return document.saveFile(path);
        }},
    {"user list", R"(<Userinfo><GlobalID ID="2"/><User UserID="1" UserName="a"/></Userinfo>)",
        [](const char* path, const std::function<void()>& beforeSave) {
            XMLUserList document;
            document.loadFile(path);
            XMLUser user;
            std::strcpy(user.UserName, "b&c");
            document.AddUser(user);
            beforeSave();
            return document.saveFile(path);
        }},
    {"device list", R"(<DeviceInfo><GlobalID ID="2"/></DeviceInfo>)",
        [](const char* path, const std::function<void()>& beforeSave) {
            // Destroyed before the file is checked: its last save must fail as harmlessly.
            XMLDeviceInfo document;
            document.loadFile(path);
            Tarn_DeviceInfo device{};
            std::strcpy(device.Address, "10.0.0.1");
            // Puts all five characters that have a predefined XML entity into one value.
            std::strcpy(device.Password, "<&>'\"");
            document.AddXmlDeviceNode(&device);
            beforeSave();
            return document.saveFile();
        }},
};

// Travels from the child to the test as an exit code, so values must stay within 0 to 255 and
// clear of 99, which inSmallFileSystem keeps for a failed mount.
enum ChildResult { Kept = 0, WrongResult = 1, FileChanged = 2, NoSetUp = 3 };

class SaveFaultTest : public XmlFileTest { };

TEST_F(SaveFaultTest, SaveOnAFullDiskFailsAndKeepsTheOldFile)
{
    for (const Document& document : kDocuments) {
        SCOPED_TRACE(document.name);
        // A gtest failure recorded in the child is lost to the parent, so the verdict comes back
        // as the exit code. For the same reason the body reads the file back after `write` instead
        // of relying on the assertions in there.
        const int child = tarn::test::inSmallFileSystem(dir(), [&] {
            write("doc.xml", document.text);
            if (read("doc.xml") != document.text)
                return int(NoSetUp);
            // The disk fills up between the change and the save: loading still has room, and only
            // the save meets the full disk.
            const int result
                = document.changeAndSave(path("doc.xml").c_str(), [&] { tarn::test::fillDisk(dir()); });
            if (result != -102)
                return int(WrongResult);
            return read("doc.xml") == document.text ? int(Kept) : int(FileChanged);
        });
        // A child that could not mount gives -1, which fails here, and the loop still goes on to
        // the next document.
        EXPECT_EQ(child, Kept);
    }
}

TEST_F(SaveFaultTest, SavedDocumentsAreWellFormedXml)
{
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    for (const Document& document : kDocuments) {
        SCOPED_TRACE(document.name);
        write("doc.xml", document.text);
        // A failed save would leave the old, well-formed text in place and xmllint would accept
        // it, so the result has to be 0 before the file is worth checking.
        ASSERT_EQ(document.changeAndSave(path("doc.xml").c_str(), [] {}), 0);
        QProcess lint;
        lint.start(xmllint, {"--noout", QString::fromStdString(path("doc.xml"))});
        // False when xmllint did not start or ran past the default time limit; its exit code means
        // nothing then.
        ASSERT_TRUE(lint.waitForFinished());
        EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString() << read("doc.xml");
    }
}

} // namespace
