#include "StoreTestSupport.h"

#include <QProcess>

#include <map>
#include <set>

using tarn::test::sqlite3;

namespace {

class StoreCrashTest : public tarn::test::UserFolderTest {
protected:
    QString db(const char* file) const { return dbPath(file); }
    QString count(const char* file, const QString& sql) { return sqlite3(db(file), sql); }
};

// What each kind of reported write must have left, looked up by its key.
const std::map<QString, std::pair<const char*, const char*>> kChecks{
    {"tour", {"tour.db", "SELECT count(*) FROM ProjectVideo WHERE ProjectIndex=%1"}},
    {"view", {"view.db", "SELECT count(*) FROM ProjectVideo WHERE ProjectID=%1"}},
    {"alarm", {"alarmSetting.db", "SELECT count(*) FROM Alarm WHERE DevID=%1"}},
    {"device", {"devices.db", "SELECT count(*) FROM Devices WHERE ID=%1"}},
    {"record", {"storage.db", "SELECT count(*) FROM ManualRecord WHERE DevID=%1"}},
};

const std::map<QString, QString> kRowsPerWrite{
    {"tour", "64"}, {"view", "64"}, {"alarm", "12"}, {"device", "1"}, {"record", "1"}};

TEST_F(StoreCrashTest, KilledWriterLeavesSoundDatabasesWithEveryReportedWrite)
{
    QProcess writer;
    writer.start(QStringLiteral(STORAGE_CRASH_WRITER), {userDir()});
    ASSERT_TRUE(writer.waitForStarted());
    QStringList reported;
    while (reported.size() < 120 && writer.waitForReadyRead(10000)) {
        while (writer.canReadLine())
            reported << QString::fromLatin1(writer.readLine()).trimmed();
    }
    writer.kill(); // SIGKILL, most likely in the middle of a write
    writer.waitForFinished();
    while (writer.canReadLine())
        reported << QString::fromLatin1(writer.readLine()).trimmed();
    ASSERT_GE(reported.size(), 120);

    for (const char* file : {"tour.db", "view.db", "alarmSetting.db", "devices.db", "storage.db"})
        EXPECT_EQ(sqlite3(db(file), "PRAGMA integrity_check;"), "ok") << file;
    for (const QString& line : reported) {
        const QStringList parts = line.split(' ');
        ASSERT_EQ(parts.size(), 2) << line.toStdString();
        const auto& [file, sql] = kChecks.at(parts[0]);
        EXPECT_EQ(count(file, QString(sql).arg(parts[1])), kRowsPerWrite.at(parts[0])) << line.toStdString();
    }
    // Nothing half-written: every project has all its windows, every channel all its types.
    EXPECT_EQ(count("tour.db",
                  "SELECT count(*) FROM ProjectVideo WHERE ProjectIndex NOT IN "
                  "(SELECT TourIndex FROM Projects);"),
        "0");
    EXPECT_EQ(count("tour.db",
                  "SELECT count(*) FROM (SELECT ProjectIndex FROM ProjectVideo GROUP BY ProjectIndex "
                  "HAVING count(*) <> 64);"),
        "0");
    EXPECT_EQ(count("tour.db",
                  "SELECT count(*) FROM Projects WHERE TourIndex NOT IN "
                  "(SELECT ProjectIndex FROM ProjectVideo);"),
        "0");
    EXPECT_EQ(count("view.db",
                  "SELECT count(*) FROM (SELECT ProjectID FROM ProjectVideo GROUP BY ProjectID "
                  "HAVING count(*) <> 64);"),
        "0");
    EXPECT_EQ(count("view.db",
                  "SELECT count(*) FROM Projects WHERE ProjectID NOT IN "
                  "(SELECT ProjectID FROM ProjectVideo);"),
        "0");
    EXPECT_EQ(count("alarmSetting.db",
                  "SELECT count(*) FROM (SELECT DevID FROM Alarm GROUP BY DevID, Channel "
                  "HAVING count(*) <> 12);"),
        "0");
}

} // namespace
