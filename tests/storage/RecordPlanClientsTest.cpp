// A management client and a recording client, two processes on one
// application folder, hand a changed plan over through recordplan.db and the
// change flag of config.ini.
#include "StoreTestSupport.h"

#include <QProcess>
#include <QSettings>

using tarn::test::sqlite3;

namespace {

class RecordPlanClientsTest : public tarn::test::AppDirTest {
protected:
    void TearDown() override
    {
        for (QProcess* client : {&manager, &recorder}) {
            if (client->state() != QProcess::NotRunning) {
                client->kill();
                client->waitForFinished();
            }
        }
        AppDirTest::TearDown();
    }

    void startClient(QProcess& client, const char* role)
    {
        client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        client.start(QStringLiteral(RECORD_PLAN_CLIENT), {QString::fromLatin1(role)});
        ASSERT_TRUE(client.waitForStarted());
    }

    // The next line the client prints, or an empty text after the limit.
    static QString nextLine(QProcess& client)
    {
        constexpr int kLimitMs = 60000;
        while (!client.canReadLine() && client.waitForReadyRead(kLimitMs)) { }
        return QString::fromLatin1(client.readLine()).trimmed();
    }

    static void tell(QProcess& client, const char* command)
    {
        client.write(QByteArray(command) + '\n');
        ASSERT_TRUE(client.waitForBytesWritten());
    }

    QString db(const QString& statement) const { return sqlite3(appDir() + "/recordplan.db", statement); }

    QProcess manager;
    QProcess recorder;
};

TEST_F(RecordPlanClientsTest, RecordingClientsLookupsFollowTheManagersChangedPlan)
{
    startClient(manager, "manage");
    startClient(recorder, "record");
    ASSERT_EQ(nextLine(recorder), "first");
    EXPECT_EQ(db("SELECT count(*) FROM Devices;"), "36");
    EXPECT_EQ(db("SELECT DeviceID, RecordChannel FROM Devices WHERE ID=5;"), "105|0");

    tell(manager, "change");
    ASSERT_EQ(nextLine(recorder), "second");
    ASSERT_TRUE(recorder.waitForFinished());
    EXPECT_EQ(recorder.exitCode(), 0);
    tell(manager, "quit");
    ASSERT_TRUE(manager.waitForFinished());
    EXPECT_EQ(manager.exitCode(), 0);

    EXPECT_EQ(db("SELECT count(*) FROM Devices;"), "36") << "the change rewrote the slots in place";
    EXPECT_EQ(db("SELECT DeviceID, RecordChannel FROM Devices WHERE ID=5;"), "105|2");
    EXPECT_EQ(db("SELECT count(*) FROM Time WHERE DeviceID=105;"), "14");
    EXPECT_EQ(db("SELECT count(*) FROM Devices WHERE Password='pw' OR length(Password) <> 16;"), "0")
        << "passwords are stored enciphered, and once";
    const int flag = QSettings(appDir() + "/config.ini", QSettings::IniFormat)
                         .value("RecordPlan/RecordPlanType")
                         .toInt();
    EXPECT_TRUE(flag == 0 || flag == 4) << flag;
}

} // namespace
