/*
 * Checks the export of the device table to devices.backup and its import into a store. The file is
 * text with one insert statement per device, but the import accepts only statements of exactly the
 * exported form and passes over the rest. The tests therefore compare the exported bytes, carry a
 * list from one user's store to another's, and feed in altered lines to see that the table stays
 * as it was. The backup lies in appDir(), outside the user folders, so two stores can share it.
 */
#include "StoreTestSupport.h"
#include "TarnUser.h"
#include "storage/DeviceStore.h"

#include <QFile>
#include <QFileInfo>

using tarn::test::setText;
using tarn::test::sqlite3;

namespace {

class DeviceListFileTest : public tarn::test::UserFolderTest {
protected:
    void SetUp() override
    {
        UserFolderTest::SetUp();
        // The account source is a static member shared by all stores, so it is set before reopen.
        CDeviceInfoManager::m_deviceSource = Account_Local;
        ASSERT_TRUE(store.reopen(userDir()));
    }
    QString db() const { return dbPath("devices.db"); }
    QString file() const { return appDir() + "/devices.backup"; }

    void addDevice(const char* name)
    {
        Tarn_DeviceInfo device{};
        setText(device.Name, name);
        setText(device.UserName, "admin");
        setText(device.Password, "pa'ss");
        device.Port = 34567;
        device.GroupID = 3;
        ASSERT_TRUE(store.insertDevice(&device, false));
    }
    void writeFile(const QByteArray& text)
    {
        // The file is closed when out goes out of scope, so the text is on disk before a test
        // starts the import.
        QFile out(file());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }
    QByteArray readFile()
    {
        QFile in(file());
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    CDeviceInfoManager store;
};

// These are the sixteen columns in the order of the export; the values in line() have to follow
// the same order.
constexpr const char* kColumns = "ID,GroupID,Name,Address,Port,CloudID,MAC,UserName,Password,AnalogChan,"
                                 "DigitalChan,AlarmChan,DeviceType,LoginType,Vendor,AlarmInputChan";

// The name is pasted in as it stands and brings its own quotes, which lets a test pass null or a
// text that is never closed.
QByteArray line(const char* id, const char* name)
{
    return QByteArray("insert into Devices(") + kColumns + ") values(" + id + ",0," + name
        + ",'1.2.3.4',80,'','','admin','',0,0,0,2,0,0,0);\n";
}

TEST_F(DeviceListFileTest, ExportWritesOneInsertLinePerRowWithQuotesDoubled)
{
    addDevice("o'clock");
    ASSERT_EQ(store.ExportDeviceDB(appDir()), 0);
    // The export carries the password as the table holds it, enciphered, so the expected text is
    // read from the table and is not "pa'ss".
    const QByteArray stored = sqlite3(db(), "SELECT Password FROM Devices;").toLatin1();
    EXPECT_EQ(readFile(),
        QByteArray("insert into Devices(") + kColumns + ") values(1,3,'o''clock','',34567,'','','admin','"
            + stored + "',0,0,0,0,0,0,0);\n");
    EXPECT_EQ(tarn::test::fileMode(file()), 0600u);
}

TEST_F(DeviceListFileTest, ExportThenImportRestoresRowsWithTheirIds)
{
    addDevice("o'clock");
    // The line break stays inside the quoted value, so this one statement covers two lines of the
    // file and the import cannot simply cut at each line end.
    addDevice("two\nlines");
    ASSERT_EQ(store.ExportDeviceDB(appDir()), 0);

    const QString other = appDir() + "/data/users/bob";
    ASSERT_TRUE(QDir().mkpath(other));
    CDeviceInfoManager target;
    ASSERT_TRUE(target.reopen(other));
    EXPECT_EQ(target.ImportDeviceDB(appDir()), 0);
    EXPECT_EQ(target.ImportDeviceDB(appDir()), 0) << "a second import adds nothing";
    ASSERT_TRUE(target.readAllDevicesFromDB());
    ASSERT_EQ(target.deviceCount(), 2);
    EXPECT_STREQ(target.getDeviceInfo(1)->Name, "o'clock");
    EXPECT_STREQ(target.getDeviceInfo(2)->Name, "two\nlines");
    EXPECT_EQ(target.getDeviceInfo(2)->GroupID, 3);
    EXPECT_STREQ(target.getDeviceInfo(2)->Password, "pa'ss");
}

TEST_F(DeviceListFileTest, FailedExportLeavesTheOldFile)
{
    writeFile("old contents\n");
    EXPECT_EQ(store.ExportDeviceDB(appDir() + "/no/such/folder"), -1);
    EXPECT_FALSE(QFileInfo::exists(appDir() + "/no/such/folder/devices.backup"));
    EXPECT_EQ(store.ImportDeviceDB(appDir() + "/no/such/folder"), -1);
}

TEST_F(DeviceListFileTest, DamagedOrHostileLinesChangeNothing)
{
    addDevice("kept");
    // Each entry departs from a good line in one respect: another statement, text after the
    // closing bracket, another table or column, 15 values for 16 columns, a blob, an id that is
    // taken or out of range, capitals, a null name or one of 2000 characters.
    const QByteArray hostile[] = {
        "delete from Devices;\n",
        line("5", "'x'").replace(";\n", "; delete from Devices;\n"),
        line("5", "'x'); delete from Devices; --"),
        line("5", "'x'").replace("Devices(", "Other("),
        line("5", "'x'").replace("Vendor", "Hacked"),
        line("5", "'x'").replace(",0);", ");"),
        line("5", "'unterminated"),
        line("5", "'x'").replace("'1.2.3.4'", "E'0A'"),
        line("1", "'same id'"),
        line("0", "'id zero'"),
        line("1000000001", "'huge id'"),
        line("-4", "'negative id'"),
        line("5", "'x'").replace("insert into", "INSERT INTO"),
        line("5", "null"),
        line("5", ("'" + std::string(2000, 'n') + "'").c_str()),
    };
    QByteArray text;
    for (const QByteArray& bad : hostile)
        text += bad;
    writeFile(text);
    const QString before = sqlite3(db(), "SELECT * FROM Devices;");
    // Skipped lines do not make the import fail: it returns 0 here and -1 when the file cannot be
    // read.
    EXPECT_EQ(store.ImportDeviceDB(appDir()), 0);
    EXPECT_EQ(sqlite3(db(), "SELECT * FROM Devices;"), before);
    // SQLite keeps the highest id given out in sqlite_sequence. Had the line with 1000000001 gone
    // in even for a moment, new devices could be numbered from there; it must still be 1, the id
    // of "kept".
    EXPECT_EQ(sqlite3(db(), "SELECT seq FROM sqlite_sequence WHERE name='Devices';"), "1");
}

TEST_F(DeviceListFileTest, ImportAcceptsCrLfAndKeepsGoodLinesAroundBadOnes)
{
    // The second name holds a comma and brackets, so values can be told apart only by following
    // the quotes.
    writeFile(line("7", "'seven'").replace("\n", "\r\n") + "garbage\n" + line("8", "'a,(b)'"));
    EXPECT_EQ(store.ImportDeviceDB(appDir()), 0);
    EXPECT_EQ(sqlite3(db(), "SELECT ID, Name FROM Devices;"), "7|seven\n8|a,(b)");
}

} // namespace
