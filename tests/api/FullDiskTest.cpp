// Files the library writes whole, on a disk that is full: each writer
// reports its failure, the file of the last write stays byte for byte, and
// nothing half-written takes its name or stays beside it.

#include "ConfigFixture.h"
#include "SmallDisk.h"
#include "TarnClient.h"
#include "api/TarnConfigRecords.h"
#include "storage/RecordPlanFlag.h"
#include "xml/XMLAlarmLink.h"
#include "xml/XmlResult.h"

#include <QFile>

#include <cstring>
#include <functional>

namespace tarn::test {
namespace {

constexpr int kExportType = 365;

const auto* const kOwnMounts = ::testing::AddGlobalTestEnvironment(new OwnMounts);

class FullDiskTest : public ConfigApiTest {
public:
    // Exports the device's configuration to `path`: whether the host heard
    // of a whole export (the answer after the start's).
    bool exportConfiguration(const QString& path)
    {
        auto record = Tarn_NewConfigRecord<tagTarn_DeviceImportAndExportConfig>();
        const QByteArray name = path.toUtf8();
        std::strncpy(record->path, name.constData(), sizeof record->path - 1);
        const std::size_t from = messageCount();
        if (Tarn_Client_GetDeviceConfig(
                device, 0, kExportType, reinterpret_cast<char*>(record.get()), sizeof *record, 0)
            != 1)
            return false;
        int answers = 0;
        const auto end = waitForMessage(from, [&](const HostMessage& m) {
            return m.type == TARN_MSG_CONFIG && m.code == TARN_CONFIG_READ && m.p3 == kExportType
                && (++answers == 2 || m.n != 1);
        });
        return end.has_value() && answers == 2 && end->n == 1;
    }
};

struct Writer {
    const char* name;
    const char* file; // the name the writer gives its file in the folder
    // Writes the file into the folder; whether the writer reported success.
    std::function<bool(FullDiskTest&, const QString& folder)> write;
};

const Writer kWriters[] = {
    {"device list export", "devices.backup",
        [](FullDiskTest&, const QString& folder) { return Tarn_Client_ExportDevicesDB(folder) == 0; }},
    {"XML document", "alarmlink.xml",
        [](FullDiskTest&, const QString& folder) {
            XMLAlarmLink document;
            document.addSource(7, 1, 0)->addAlarmType(XML_ALARM_MOTION)->addPolicy(XMLAlarmPolicy{2, 3});
            return document.saveFile((folder + "/alarmlink.xml").toUtf8().constData()) == TARN_XML_OK;
        }},
    {"record-plan flag", "config.ini",
        [](FullDiskTest&, const QString& folder) {
            return storage::exchangeRecordPlanFlag(folder + "/config.ini", 0, 4);
        }},
    {"configuration export", "device.cfg",
        [](FullDiskTest& test, const QString& folder) {
            return test.exportConfiguration(folder + "/device.cfg");
        }},
};

TEST_F(FullDiskTest, AWriterThatMeetsAFullDiskFailsAndKeepsTheLastFile)
{
    SmallDisk disk(appDir() + "/disk");
    TARN_REQUIRE_SMALL_DISK(disk);
    const QByteArray old = "the last file, which a failed write must keep\n";
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        // The writer works while there is room.
        ASSERT_TRUE(w.write(*this, disk.folder()));
        ASSERT_EQ(disk.names(), QStringList{w.file});

        ASSERT_TRUE(disk.put(w.file, old));
        disk.fill();
        EXPECT_FALSE(w.write(*this, disk.folder()));
        expectOnlyOldFile(disk, w.file, old);
        disk.unfill();
        QFile::remove(disk.path(w.file));
    }
}

// With room for the record-plan flag's lock file and none for the new
// config.ini, the flag is not reported changed and the file keeps its keys.
TEST_F(FullDiskTest, TheRecordPlanFlagIsNotReportedChangedWhenItCannotBeWritten)
{
    SmallDisk disk(appDir() + "/disk");
    TARN_REQUIRE_SMALL_DISK(disk);
    const QByteArray old = "[Other]\nkey=value\n";
    ASSERT_TRUE(disk.put("config.ini", old));
    disk.fill();
    disk.unfill(4096); // one page
    EXPECT_FALSE(storage::exchangeRecordPlanFlag(disk.path("config.ini"), 0, 4));
    expectOnlyOldFile(disk, "config.ini", old);
}

} // namespace
} // namespace tarn::test
